# Compile options shared by every target of ours. Third-party headers are
# included as system headers, so the warnings below only concern our code.
add_library(quill_options INTERFACE)
target_compile_options(quill_options INTERFACE -Wall -Wextra)
if(QUILL_WERROR)
  target_compile_options(quill_options INTERFACE -Werror)
endif()
target_include_directories(quill_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(quill_options INTERFACE
  QUILL_VERSION="${PROJECT_VERSION}"
  QUILL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/quilloscope")

if(QUILL_SANITIZE)
  set(quill_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(quill_options INTERFACE ${quill_sanitizers} -O1 -g)
  target_link_options(quill_options INTERFACE ${quill_sanitizers})
endif()
