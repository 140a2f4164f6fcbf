# Proves on Linux that every source file compiles and links for Windows. Qt and libobs are stood in for by
# their Linux headers and by an import library made from what the module asks of them, so a function of our
# own that is missing still fails the link. The DLL is a check, not a release.

find_path(QUELVAR_HOST_QT QtWidgets/QWidget PATHS /usr/include/x86_64-linux-gnu/qt6 REQUIRED)
find_path(QUELVAR_HOST_OBS obs-frontend-api.h PATHS /usr/include PATH_SUFFIXES obs REQUIRED)
find_file(QUELVAR_HOST_LIBOBS libobs.so.0 PATHS "${QUELVAR_HOST_OBS}/../bin/64bit" /usr/lib/x86_64-linux-gnu REQUIRED)

# The host's own include folder must stay out of sight; only SIMDe is needed from it.
set(host_headers "${PROJECT_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
file(CREATE_LINK /usr/include/simde "${host_headers}/simde" SYMBOLIC)

target_include_directories(
  quelvar-obs SYSTEM INTERFACE "${host_headers}" "${QUELVAR_HOST_OBS}" "${QUELVAR_HOST_QT}" "${QUELVAR_HOST_QT}/QtCore"
                               "${QUELVAR_HOST_QT}/QtGui" "${QUELVAR_HOST_QT}/QtWidgets")
target_compile_options(quelvar-obs INTERFACE "SHELL:-include immintrin.h" "SHELL:-include windows.h")
add_compile_options(-Wa,-mbig-obj)

set(QT_VERSION_MAJOR 6)
set(QT_VERSION_MINOR 4)
set(Qt6Core_VERSION_MAJOR 6)
set(Qt6Core_VERSION_MINOR 4)
foreach(tool moc rcc)
  find_program(QUELVAR_HOST_${tool} ${tool} PATHS /usr/lib/qt6/libexec NO_DEFAULT_PATH REQUIRED)
  add_executable(Qt6::${tool} IMPORTED)
  set_target_properties(Qt6::${tool} PROPERTIES IMPORTED_LOCATION "${QUELVAR_HOST_${tool}}")
endforeach()
set(CMAKE_AUTORCC_OPTIONS --no-zstd)

# Links every object of the given static libraries into the module, used or not.
function(quelvar_link_for_cross_check module)
  list(TRANSFORM ARGN REPLACE "(.+)" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE archives)
  set(imports "${PROJECT_BINARY_DIR}/host-imports.a")
  add_custom_command(
    TARGET ${module} PRE_LINK
    COMMAND "${PROJECT_SOURCE_DIR}/cmake/make-import-library" "${imports}" "${QUELVAR_HOST_LIBOBS}" ${archives}
            $<TARGET_OBJECTS:${module}>
    COMMAND_EXPAND_LISTS VERBATIM)
  list(JOIN archives "," archives)
  target_link_options(${module} PRIVATE "LINKER:--whole-archive,${archives},--no-whole-archive")
  set_property(TARGET ${module} APPEND PROPERTY LINK_LIBRARIES -l:host-imports.a)
  target_link_directories(${module} PRIVATE "${PROJECT_BINARY_DIR}")
endfunction()
