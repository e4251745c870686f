# The Debian package, made by CPack from the install rules:
#   cmake --build --preset release && (cd build/release && cpack)
# gives build/release/wriggle-arena_<version>_<arch>.deb. Its library dependencies come from
# dpkg-shlibdeps (the Debian packages the executable really links); the fallback font is left
# out in favour of Debian's own fonts-dejavu-core.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wriggle-arena)
set(CPACK_PACKAGE_VENDOR "Wriggle Studio")
set(CPACK_PACKAGE_CONTACT "Wriggle Studio <games@wrigglestudio.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worm arena game: steer, eat glowing food, outgrow the bots")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# One package made of the game's components; the fonts component is for plain installs only.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME wriggle-arena)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${WRIGGLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds: the font all text is drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The extended description under the summary line (CPack indents it as dpkg wants).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Wriggle Arena is a portrait arena game: steer a worm with a floating joystick\n"
  "across an arena full of bot worms, eat glowing food to grow longer and\n"
  "thicker, and boost at the cost of length. Four modes (Endless, Time,\n"
  "Treasure, Coop), ten levels, a wardrobe, rewards and quests. It plays with\n"
  "a mouse, touch, the keyboard or a game controller.")

include(CPack)
