# The Windows zip: the exe with the shader pair and resources/ beside it, since the viewer
# reads them from its working directory, which is the exe's folder when it is started from
# Explorer. `cpack -G ZIP` in the build folder writes quorvalight-<version>-win64.zip.
if(WIN32)
  install(TARGETS quorvalight RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/Quorvalight_Multiple_Lights_Shader.vs
                ${PROJECT_SOURCE_DIR}/assets/Quorvalight_Multiple_Lights_Shader.fs
          DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/resources DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
endif()
