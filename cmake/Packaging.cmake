# Installing (cmake --install) and the release packages (cpack, through the package
# presets and scripts/package). Every package holds the plug-in, plughost, a README
# for users and the licence texts of what is built into the binaries.
include(GNUInstallDirs)

if(WIN32)
  # Windows users copy one DLL into their host's plug-in folder: it sits at the root.
  set(warpfx_plugin_destination .)
  set(warpfx_doc_destination .)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(warpfx_package_system windows-x64)
  else()
    set(warpfx_package_system windows-x86)
  endif()
else()
  # lib/lxvst under the prefix, never lib64 or a multiarch folder: /usr/lib/lxvst and
  # /usr/local/lib/lxvst are where Linux hosts look for VST 2 plug-ins.
  set(warpfx_plugin_destination lib/lxvst)
  set(warpfx_doc_destination ${CMAKE_INSTALL_DATADIR}/doc/warpfx)
  set(warpfx_package_system linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

install(TARGETS warpfx LIBRARY DESTINATION ${warpfx_plugin_destination})
if(TARGET warpfx_lv2_dsp)
  # lib/lv2 under the prefix, for the same reason: /usr/lib/lv2 and /usr/local/lib/lv2
  # are where LV2 hosts look.
  set(warpfx_lv2_destination lib/lv2/warpfx.lv2)
  install(FILES "${WARPFX_LV2_BUNDLE_DIR}/manifest.ttl" "${WARPFX_LV2_BUNDLE_DIR}/warpfx.ttl"
          DESTINATION ${warpfx_lv2_destination})
  install(TARGETS warpfx_lv2_dsp warpfx_lv2_ui LIBRARY DESTINATION ${warpfx_lv2_destination})
endif()
install(TARGETS plughost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file("${PROJECT_SOURCE_DIR}/docs/user-readme.txt.in" "${PROJECT_BINARY_DIR}/README.txt" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/README.txt" DESTINATION ${warpfx_doc_destination})

# The licences of what is linked or embedded into the binaries, as Debian's packages
# state them: stb (images, text), the two font families, and on Windows the
# mingw-w64 runtime that the DLL carries statically.
set(warpfx_licences
  "stb.txt=/usr/share/doc/libstb-dev/copyright"
  "liberation-fonts.txt=/usr/share/doc/fonts-liberation/copyright"
  "dejavu-fonts.txt=/usr/share/doc/fonts-dejavu-core/copyright")
if(WIN32)
  list(APPEND warpfx_licences "mingw-w64-runtime.txt=/usr/share/doc/mingw-w64-common/copyright")
endif()
foreach(entry ${warpfx_licences})
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 source)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "${source} is missing: run scripts/setup")
  endif()
  install(FILES "${source}" DESTINATION ${warpfx_doc_destination}/licences RENAME ${name})
endforeach()

set(CPACK_PACKAGE_NAME warpfx)
set(CPACK_PACKAGE_VENDOR "The warpfx developers")
set(CPACK_PACKAGE_CONTACT "The warpfx developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Grain warp and room reverb, a stereo LV2 and VST 2 effect plug-in")
set(CPACK_PACKAGE_FILE_NAME "warpfx-${PROJECT_VERSION}-${warpfx_package_system}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The package's summary line comes first by itself.
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "warpfx cuts each channel into short grains, low-passes and resamples them, plays\n"
      "them backwards under a window and sends the result through a small stereo room\n"
      "reverb. The package installs the plug-in for Linux hosts, as an LV2 bundle and\n"
      "as a VST 2 plug-in, and plughost, a small host that shows what a VST 2 plug-in\n"
      "declares, renders files through it and opens its editor.")
endif()
include(CPack)
