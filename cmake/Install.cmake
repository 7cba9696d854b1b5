# `cmake --install build/release --prefix DIR` gives a game that runs from DIR/bin: the libraries beside it in
# lib/treadline (found through the RPATH), the assets and the game database in share/treadline, and a desktop
# entry with the game's icon.
include(GNUInstallDirs)

foreach(folder protocol server engine platform framework data services match combat ui app)
    if(TARGET treadline_${folder})
        get_target_property(kind treadline_${folder} TYPE)
        if(kind STREQUAL "SHARED_LIBRARY")
            # A library finds its siblings beside itself.
            set_target_properties(treadline_${folder} PROPERTIES INSTALL_RPATH "$ORIGIN")
            install(TARGETS treadline_${folder} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/treadline)
        endif()
    endif()
endforeach()
install(TARGETS treadline treadline-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/treadline/assets)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/treadline/data)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/treadline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/Icons/WindowIcon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME treadline.svg)
