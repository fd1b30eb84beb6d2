# `cpack` (after a build) makes a Debian package of what the install rules put in place.
# Its dependencies are the runtime libraries the game links, as dpkg-shlibdeps finds them,
# plus the fonts it draws with; nothing from the build (compilers, -dev packages).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerbside)
set(CPACK_PACKAGE_VENDOR "Kerbside Studio")
set(CPACK_PACKAGE_CONTACT "Kerbside Studio <games@kerbside.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down driving and parking game")
# Lines as Debian wraps a long description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Drive a car from the start of a level to its parking bay, stop with all four\n"
    "wheels inside the painted lines and select neutral to win. Cones, barriers and\n"
    "an empty tank lose the level; won levels unlock the next and pay for faster\n"
    "cars in the garage.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kerbside.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fontconfig")
include(CPack)
