# Defines quelvar-obs: Qt Widgets, libobs, and the front-end API's header. The front end's functions are
# looked up at run time, so its library is not linked.

add_library(quelvar-obs INTERFACE)

if(QUELVAR_CROSS_CHECK)
  include(CrossCheck)
  return()
endif()

find_package(Qt6 6.3 REQUIRED COMPONENTS Widgets)
find_package(libobs REQUIRED)
find_package(obs-frontend-api REQUIRED)

target_link_libraries(quelvar-obs INTERFACE Qt6::Widgets OBS::libobs)
target_include_directories(
  quelvar-obs SYSTEM INTERFACE $<TARGET_PROPERTY:OBS::obs-frontend-api,INTERFACE_INCLUDE_DIRECTORIES>)

if(NOT MSVC AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  # libobs's SIMDe aliases clash with the intrinsics that Qt includes, unless the real ones come first.
  target_compile_options(quelvar-obs INTERFACE "SHELL:-include immintrin.h")
endif()
