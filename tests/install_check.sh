#!/usr/bin/env bash
# Installs the build in BUILD into a temporary prefix and checks what a
# desktop and a user find there; then packs it as a Debian package and
# checks its contents and dependencies.
#   install_check.sh BUILD
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/brisvana bin/brisvana-db bin/brisvana-report bin/brisvana-terminal \
         share/applications/brisvana.desktop \
         share/icons/hicolor/scalable/apps/brisvana.svg \
         share/icons/hicolor/16x16/apps/brisvana.png share/icons/hicolor/48x48/apps/brisvana.png \
         share/icons/hicolor/256x256/apps/brisvana.png \
         share/man/man1/brisvana.1.gz share/man/man1/brisvana-db.1.gz share/man/man1/brisvana-report.1.gz \
         share/man/man1/brisvana-terminal.1.gz share/doc/brisvana/copyright share/doc/brisvana/changelog.gz \
         share/brisvana/templates/actualização.rpt share/brisvana/templates/acerto.rpt; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
desktop-file-validate "$prefix/share/applications/brisvana.desktop" || fail "the desktop entry is not valid"
grep -q '^Exec=brisvana ' "$prefix/share/applications/brisvana.desktop" || fail "the entry does not start brisvana"
for page in "$prefix"/share/man/man1/*.1.gz; do
  gzip -dc "$page" | grep -q '^\.TH ' || fail "$page is no manual page"
done

# The installed brisvana-db finds the installed templates, wherever the
# prefix is.
env -u BRISVANA_TEMPLATES "$prefix/bin/brisvana-db" init "$scratch/work" >/dev/null
for t in "$prefix"/share/brisvana/templates/*.rpt; do
  cmp -s "$t" "$scratch/work/$(basename "$t")" || fail "init did not copy $(basename "$t")"
done
"$prefix/bin/brisvana-report" --folder "$scratch/work" priority --days 30 | head -n 1 | grep -q '^Cliente;' \
  || fail "the installed brisvana-report does not run"

# The modules the programs load when first needed are installed where the
# installed programs find them, and the program starts without the
# libraries they hold.
modules="brisvana_access brisvana_chart_widgets brisvana_print_widgets brisvana_xlsx"
for m in $modules; do
  [ -n "$(find "$prefix" -path "*/brisvana/modules/lib$m.so")" ] || fail "the module $m is not installed"
done
"$prefix/bin/brisvana-report" --folder "$scratch/work" priority --days 30 --output "$scratch/priority.xlsx" \
  >/dev/null || fail "the installed brisvana-report does not write a spreadsheet"
[ "$(head -c 2 "$scratch/priority.xlsx")" = PK ] || fail "the installed brisvana-report wrote no spreadsheet"
if readelf -d "$prefix/bin/brisvana" | grep -E 'NEEDED.*(Qt6Charts|Qt6PrintSupport|Qt6OpenGL|xlsxwriter|libmdb)'; then
  fail "the installed brisvana links a library its modules hold"
fi

# The Debian package. CPack's own staging would first make the build's
# preinstall target, which goes over the whole tree again, one job at a
# time; the tree is built already, so the staging installs it as CPack does
# (stripped, under the package's prefix, into the folder CPack gives in
# DESTDIR), and nothing is built a second time.
packaging_prefix=$(sed -n 's/^set(CPACK_PACKAGING_INSTALL_PREFIX "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
printf 'exec cmake --install %q --strip --prefix %q >/dev/null\n' "$build" "${packaging_prefix:-/usr}" >"$scratch/stage.sh"
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -D CPACK_INSTALL_CMAKE_PROJECTS= \
  -D "CPACK_INSTALL_COMMANDS=bash $scratch/stage.sh" >/dev/null) || fail "cpack failed"
deb=$(ls "$scratch"/brisvana_*.deb)
listing=$(dpkg-deb -c "$deb")
for f in ./usr/bin/brisvana ./usr/bin/brisvana-db ./usr/bin/brisvana-report \
         ./usr/share/applications/brisvana.desktop ./usr/share/brisvana/templates/acerto.rpt \
         ./usr/share/man/man1/brisvana.1.gz ./usr/share/doc/brisvana/copyright \
         ./usr/share/doc/brisvana/changelog.gz; do
  grep -q " $f\$" <<<"$listing" || fail "the package lacks $f"
done
for m in $modules; do
  grep -q "/brisvana/modules/lib$m.so\$" <<<"$listing" || fail "the package lacks the module $m"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6serialport6 libsodium23 libxlsxwriter libqt6sql6-sqlite qt6-qpa-plugins; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
done
# Debian's own checks of a package: no error and no warning.
command -v lintian >/dev/null || fail "lintian is missing (scripts/install-dependencies.sh installs it)"
findings=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian finds fault with the package:
$findings"
echo "install check: $deb installs $(grep -c . <<<"$listing") entries"
