set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(MSVC)
  # C4201: nameless structs in libobs's vector types. C4458: a parameter named like an inherited Qt member.
  # C5030: the gnu::format attribute.
  add_compile_options(/W4 /wd4201 /wd4458 /wd5030 /utf-8 /permissive- /Zc:__cplusplus /Zc:preprocessor)
  add_compile_definitions(_CRT_SECURE_NO_WARNINGS)
  # Since Visual Studio 17.10, locking a std::mutex otherwise crashes in an OBS that has an older msvcp140.dll.
  add_compile_definitions(_DISABLE_CONSTEXPR_MUTEX_CONSTRUCTOR)
  # Qt 6.4's containers use iterators that Visual Studio 17.8 deprecated.
  add_compile_definitions(_SILENCE_STDEXT_ARR_ITERS_DEPRECATION_WARNING)
else()
  add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wshadow=local -Wvla)
endif()

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
endif()

if(QUELVAR_SANITIZERS)
  add_compile_options(-fsanitize=${QUELVAR_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QUELVAR_SANITIZERS})
endif()
