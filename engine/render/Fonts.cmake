# Text uses the DejaVu fonts of the system package (Debian fonts-dejavu-core). They are found at
# configure time and copied into the build's assets/fonts, where the font loader looks first.
set(GUNNER_FONT_FILES DejaVuSans.ttf DejaVuSans-Bold.ttf)
foreach(font ${GUNNER_FONT_FILES})
  string(MAKE_C_IDENTIFIER "GUNNER_FONT_${font}" var)
  find_file(${var} ${font} PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu
            /usr/local/share/fonts NO_DEFAULT_PATH)
  if(${var})
    file(COPY ${${var}} DESTINATION ${CMAKE_BINARY_DIR}/assets/fonts)
  else()
    message(WARNING "${font} not found; install fonts-dejavu-core (text will not draw)")
  endif()
endforeach()
target_compile_definitions(engine_render PRIVATE GUNNER_BUILD_DIR="${CMAKE_BINARY_DIR}")
