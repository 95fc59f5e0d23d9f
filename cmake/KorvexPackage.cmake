# The Debian package, made by CPack from the install rules:
#
#   cmake --build build/default && (cd build/default && cpack -G DEB)
#
# gives korvex_<version>_<architecture>.deb. Its dependencies are computed
# from the program's libraries (dpkg-shlibdeps), plus what Qt loads at run
# time and the linker cannot see.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvex developers")
set(CPACK_PACKAGE_CONTACT ${KORVEX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORVEX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spot entry for amateur radio operators in Japan")
# The extended description, in lines short enough for Debian's tools.
set(CPACK_PACKAGE_DESCRIPTION "\
Korvex takes a spot (call sign, frequency, operating style, mode, QTH,
comment and posting password) typed by the operator or taken over from a
QSO logged in Hamlog, checks every field as it is confirmed, and opens the
Ostrel cluster's submission page with its form filled in. The operator
reviews the page and submits it; Korvex never submits.

Hamlog is reached under Wine through a small Win32 bridge program that
comes with the package.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 platform plugin is loaded at run time, so dpkg-shlibdeps cannot see
# it (the browser engine's helper process comes with its library's own entry).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The Japanese faces that stand in for the Windows ones; Wine only for Hamlog.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
