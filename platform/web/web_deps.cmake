# The browser build's libraries. Debian's header-only ones (glm, nlohmann-json, stb, tinygltf) are
# reached through a folder of links, since the emscripten sysroot must not see the rest of
# /usr/include; compat/ holds the few standard headers libc++ 13 lacks. There are no threads: a
# page may have them only with cross-origin isolation headers, which a plain static server does
# not send, so the storage, the cloud folder and the sound decoder run on the one thread.
set(SKY_WEB_DEPS ${CMAKE_BINARY_DIR}/web-deps/include)
file(MAKE_DIRECTORY ${SKY_WEB_DEPS})
foreach(dep glm nlohmann stb tiny_gltf.h)
  if(NOT EXISTS /usr/include/${dep})
    message(FATAL_ERROR "/usr/include/${dep} not found: tools/install-deps installs it")
  endif()
  file(CREATE_LINK /usr/include/${dep} ${SKY_WEB_DEPS}/${dep} SYMBOLIC)
endforeach()

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${CMAKE_CURRENT_LIST_DIR}/compat ${SKY_WEB_DEPS})
# Coroutines' symmetric transfer is a tail call; the loaders' error paths throw, and the browser's own
# exception instructions cost nothing until something is thrown.
target_compile_options(web_headers INTERFACE -mtail-call -fwasm-exceptions -Wno-deprecated-experimental-coroutine)
target_link_options(web_headers INTERFACE -mtail-call -fwasm-exceptions)
target_compile_definitions(web_headers INTERFACE SKY_NO_THREADS)
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)

# tinygltf is a shared library on the desktop; here its implementation is compiled once. Models
# carry no images the game reads, so stb's image reader stays out.
add_library(tinygltf_web STATIC ${CMAKE_CURRENT_LIST_DIR}/tinygltf_impl.cpp)
target_link_libraries(tinygltf_web PUBLIC web_headers)
target_compile_definitions(tinygltf_web PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE TINYGLTF_NO_EXTERNAL_IMAGE)
add_library(TinyGLTF::TinyGLTF ALIAS tinygltf_web)
add_library(Threads::Threads INTERFACE IMPORTED)
