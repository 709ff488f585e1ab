# Two Debian packages made by CPack: napoleon (the game) and napoleon-roomserver. Their
# library dependencies come from dpkg-shlibdeps; the game adds the fonts it looks for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME napoleon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Napoleon developers")
set(CPACK_PACKAGE_CONTACT "Napoleon developers <napoleon@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL game roomserver)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://napoleon.example.org/")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME napoleon)
# Not "games": that section is for programs in /usr/games, and both programs go to bin.
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-dejavu-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "Japanese trick-taking card game for five players\n\
Napoleon (ナポレオン) is the traditional Japanese trick-taking card game\n\
for five players, played with 53 cards. This program plays a match against\n\
four computer players, or online with two to five people through a room\n\
server, teaches the game in eight tutorial courses and lets the house rules\n\
be changed. Every text of the game is Japanese.")

set(CPACK_DEBIAN_ROOMSERVER_PACKAGE_NAME napoleon-roomserver)
set(CPACK_DEBIAN_ROOMSERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_ROOMSERVER_DESCRIPTION
    "room server for online play of the Napoleon card game\n\
The server that two to five players of the Napoleon card game meet in for\n\
online play: a lobby of rooms, relayed game messages, optional TLS and\n\
budgets against hostile clients. It runs as a hardened systemd service\n\
configured in /etc/napoleon/roomserver.conf and logs to the journal.")
set(CPACK_DEBIAN_ROOMSERVER_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/debian/conffiles"
    "${PROJECT_SOURCE_DIR}/packaging/debian/postinst"
    "${PROJECT_SOURCE_DIR}/packaging/debian/prerm"
    "${PROJECT_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_ROOMSERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
