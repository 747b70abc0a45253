#!/bin/bash
# Builds the Debian package of yarx and its companion tools from a release
# build tree: everything its install rules install (so every tool that
# add_yarx_tool installs is in it), under /usr, with the binaries stripped,
# the manual pages compressed, the copyright file and the changelog, the
# dependencies that dpkg-shlibdeps finds, and md5sums.
#
#   deb.sh SOURCE_DIR BUILD_DIR OUT_DIR     writes OUT_DIR/yarx_VERSION_ARCH.deb
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
mkdir -p "$3"
out=$(cd "$3" && pwd)

for tool in dpkg-deb dpkg-shlibdeps strip; do
    command -v "$tool" > /dev/null || {
        echo "deb.sh: $tool is needed to build the package:"
        echo "    sudo apt-get install -y dpkg-dev binutils"
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
doc=$stage/usr/share/doc/yarx

umask 022
# Every install rule without a component of its own (all of yarx's) is in
# the component "Unspecified". Naming it keeps the build tree's
# install_manifest.txt, which make install files away for make uninstall,
# from being overwritten by this staging install.
DESTDIR=$stage cmake --install "$build" --prefix /usr --component Unspecified > /dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage"/usr/bin/*
gzip -9n "$stage"/usr/share/man/man1/*.1
cp "$src/package/copyright" "$doc/copyright"
gzip -9n < "$src/package/changelog" > "$doc/changelog.gz"

version=$(sed -n 's/^project(yarx VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
arch=$(dpkg --print-architecture)
# dpkg-shlibdeps reads the package's name from a debian/control.
mkdir -p "$work/shlibs/debian"
printf 'Source: yarx\n\nPackage: yarx\nArchitecture: any\n' > "$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$stage"/usr/bin/* 2> /dev/null |
    sed -n 's/^shlibs:Depends=//p')
# The list of programs as description lines of at most 80 characters.
programs=$(cd "$stage/usr/bin" && ls | paste -sd, | sed 's/,/, /g')
holds=$(printf 'holds: %s.' "$programs" | fold -s -w 76 | sed 's/ *$//; s/^/ /')
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)

mkdir -p "$stage/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
    -e "s/@DEPENDS@/$depends/" "$src/package/control.in" |
    awk -v holds="$holds" '$0 == "@HOLDS@" { print holds; next } { print }' \
        > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f | sort | xargs md5sum) > "$stage/DEBIAN/md5sums"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage"/usr/bin/*

deb=$out/yarx_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" > /dev/null
echo "$deb"
