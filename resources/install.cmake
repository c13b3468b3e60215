# Desktop integration: the menu entry, the icon in the hicolor theme and the
# software centre's metainfo, all named by the application id; and the
# manual page.
include(GNUInstallDirs)
set(YIKES_APP_ID org.kettlefox.Yikes)
set(YIKES_RESOURCES ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${YIKES_RESOURCES}/${YIKES_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${YIKES_RESOURCES}/${YIKES_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32)
  install(FILES ${YIKES_RESOURCES}/images/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${YIKES_APP_ID}.png)
endforeach()
install(FILES ${YIKES_RESOURCES}/yikes.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
