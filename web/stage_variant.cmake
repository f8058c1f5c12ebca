# Copies the assets into STAGED and spoils them as VARIANT says, for the browser test's
# bad-file pages. The real assets are never touched.
file(REMOVE_RECURSE ${STAGED})
file(COPY ${SOURCE}/ DESTINATION ${STAGED})
if(VARIANT STREQUAL "missing-image")
  file(REMOVE ${STAGED}/resources/image_icon1_specular.png)
elseif(VARIANT STREQUAL "broken-shader")
  file(APPEND ${STAGED}/Quorvalight_Multiple_Lights_Shader.fs "this line is not GLSL\n")
else()
  message(FATAL_ERROR "unknown variant ${VARIANT}")
endif()
