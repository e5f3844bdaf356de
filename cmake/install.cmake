# The program lives in one directory with its libraries and data, and finds them from its own path, so the installed
# tree works under any prefix and read-only.
set(home lib/vantrell)
set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

install(TARGETS vantrell platform vtspell tptmgr tptres tptnb tptspx tpttcp mapi tapi vt_icons DESTINATION ${home})
install(TARGETS sc70vw DESTINATION ${home}/VIEWER)
install(FILES ${bin}/dict.d ${bin}/dict.i ${bin}/dict.s ${bin}/dict.app async/vtasync1.mdm DESTINATION ${home})
install(DIRECTORY docs/help DESTINATION ${home})

set(staging ${PROJECT_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${staging})
file(CREATE_LINK ../${home}/vantrell ${staging}/vantrell SYMBOLIC)
install(FILES ${staging}/vantrell DESTINATION bin)
install(FILES client/app/vantrell.desktop DESTINATION share/applications)

set(icon_source ${PROJECT_SOURCE_DIR}/client/base/frames.pictures)
set(program_icon ${staging}/icon-28@2x.png)
add_custom_command(
    OUTPUT ${program_icon}
    COMMAND picture-compiler --preview ${staging} ${icon_source}
    DEPENDS picture-compiler ${icon_source})
add_custom_target(program_icon ALL DEPENDS ${program_icon})
install(FILES ${program_icon} DESTINATION share/icons/hicolor/64x64/apps RENAME vantrell.png)

# The bus needs the program's whole path, which is known only once the prefix is.
set(service Vantrell.Application.service)
install(CODE "
    get_filename_component(VANTRELL_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${home}/vantrell\" ABSOLUTE)
    configure_file(\"${PROJECT_SOURCE_DIR}/client/automation/${service}.in\" \"${staging}/${service}\" @ONLY)")
install(FILES ${staging}/${service} DESTINATION share/dbus-1/services)
