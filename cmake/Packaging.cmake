# The layout of OBS's own folder, installed or portable, so that the package unpacks over it.
install(TARGETS quelvar LIBRARY DESTINATION obs-plugins/64bit)
install(FILES data/services.ini DESTINATION data/obs-plugins/quelvar)

string(TOLOWER "${CMAKE_SYSTEM_NAME}" system)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_FILE_NAME "quelvar-${PROJECT_VERSION}-${system}-x64")

# The DLL of the cross check loads nowhere.
if(NOT QUELVAR_CROSS_CHECK)
  include(CPack)
endif()
