#!/usr/bin/env bash
# Builds the Debian package build-package/ostrel_<version>_<arch>.deb and
# checks it with lintian and the desktop entry and metainfo validators.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

step "Installing missing packages" ensure_packages "${OSTREL_RUNTIME_PACKAGES[@]}" "${OSTREL_PACKAGE_PACKAGES[@]}"

# Debian's own compiler and linker flags, hardening included. CMake reads no
# CPPFLAGS, so the preprocessor's share goes with the compiler's. They are
# taken in by the first configure of build-package/.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

step "Configuring (Release)" quietly cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DOSTREL_BUILD_TESTS=OFF
step "Building" cmake --build build-package -j "$(build_jobs)"
rm -f build-package/ostrel_*.deb
step "Packaging" quietly cpack --config build-package/CPackConfig.cmake -B build-package \
    -D CPACK_THREADS="$(build_jobs)"
package=$(echo build-package/ostrel_*.deb)

step "Checking the package with lintian" lintian --fail-on error --tag-display-limit 0 "$package"
step "Checking the desktop entry" desktop-file-validate build-package/packaging/*.desktop
step "Checking the metainfo" appstreamcli validate --no-net build-package/packaging/*.metainfo.xml

echo "==> Built $package"
echo "    Install it with: sudo apt install ./$package"
