# Compile options shared by every target of ours.
#   sq_options        warnings, plus the sanitizers in the sanitizer configuration
#   sq_options_nosan  warnings only (the asset generator, which must stay fast in every configuration)
# With SQ_WERROR every warning stops the build, as CI builds.
add_library(sq_options_nosan INTERFACE)
target_compile_options(sq_options_nosan INTERFACE -Wall -Wextra)
if(SQ_WERROR)
  target_compile_options(sq_options_nosan INTERFACE -Werror)
endif()

add_library(sq_options INTERFACE)
target_link_libraries(sq_options INTERFACE sq_options_nosan)
if(SQ_SANITIZE)
  target_compile_options(sq_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(sq_options INTERFACE -fsanitize=address,undefined)
endif()

# Sources of a folder, picked up without listing them one by one.
function(sq_glob_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${out} ${_src} PARENT_SCOPE)
endfunction()
