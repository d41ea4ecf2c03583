# The folders are layers: store → register → schedule → output → ui →
# maintenance → app, with cli beside app. A library sees the headers of its
# own folder and of the libraries it links, nothing else, so an include that
# goes up a layer does not build.
#
# fa_expose_folder(<target> <folder>) puts <build>/include/<folder>, holding
# one link <folder> → the source folder, on the target's public include path;
# `#include "<folder>/X.h"` then resolves for the target and everything that
# links it. The source root itself is on no include path.
function(fa_expose_folder target folder)
  set(dir ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# fa_check_layer(<target> <header of a layer above>): a test that compiles one
# include of <header> with <target>'s include path and passes only when the
# compiler cannot find it.
function(fa_check_layer target header)
  string(MAKE_C_IDENTIFIER "${header}" probe)
  set(source ${CMAKE_BINARY_DIR}/layer-probes/${target}_${probe}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  set(includes "$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>")
  add_test(NAME layer_${target}_${probe}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
                   "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>" ${source}
           COMMAND_EXPAND_LISTS)
  set_tests_properties(layer_${target}_${probe} PROPERTIES
    PASS_REGULAR_EXPRESSION "${header}: No such file")
endfunction()
