# One place for the language standard, the warnings and the sanitizers of every target.
# Nothing here changes floating-point semantics: the program computes in the x87 extended format
# and its results must come out digit for digit.
function(zandiro_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # Names that hide others, functions without a declaration in a header, bases without a virtual
  # destructor, overloads hidden in a derived class, C casts, and signed values turned unsigned
  # unseen. GCC alone also flags a cast to the type a value already has.
  target_compile_options(${target} PRIVATE -Wshadow -Wmissing-declarations -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wold-style-cast -Wsign-conversion
                                           $<$<CXX_COMPILER_ID:GNU>:-Wuseless-cast>)
  if(ZANDIRO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # The run ends by unwinding to the entry point, so the web build needs C++ exceptions, which
  # Emscripten leaves off unless every object and the link ask for them. Link-time optimisation
  # takes a sixth off the WebAssembly; it changes no arithmetic, which is all in integers there.
  if(EMSCRIPTEN)
    target_compile_options(${target} PUBLIC -fexceptions -flto)
    target_link_options(${target} PUBLIC -fexceptions -flto)
  endif()
  if(ZANDIRO_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-sanitize-recover=all
                                            -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
