#!/usr/bin/env bash
# What each command of the README would install and build, on a machine whose packages a
# stand-in dpkg-query reports, with a stand-in apt-get that notes what it is asked for and
# installs nothing.
#   check_setup.sh plans SOURCE_DIR         the packages of each command, printed and checked
#                                           against the setup script's groups
#   check_setup.sh programs SOURCE_DIR BUILD_DIR
#                                           the demo builds the `programs` target, which holds
#                                           the program and its tools and none of the tests,
#                                           here and in a configure without Qt WebEngine
set -euo pipefail

mode=$1
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
nl=$'\n'

# The stand-ins, first on PATH. dpkg-query answers "installed" for the packages listed in
# $work/installed; apt-get notes its arguments and fails the install, so no command goes on
# past its setup; sudo runs its command (only used when the suite does not run as root).
standins=$work/bin
mkdir -p "$standins"
: >"$work/installed"
cat >"$standins/dpkg-query" <<EOF
#!/bin/sh
for last; do :; done
if grep -qxF -- "\$last" "$work/installed"; then echo "install ok installed"; exit 0; fi
echo "dpkg-query: no packages found matching \$last" >&2
exit 1
EOF
cat >"$standins/apt-get" <<EOF
#!/bin/sh
echo "\$*" >>"$work/apt.log"
case "\$*" in *install*) echo "stand-in apt-get: nothing installed" >&2; exit 100 ;; esac
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$standins/sudo"
chmod +x "$standins"/*

# A copy of the scripts, so that a command that did go past its setup could not touch the
# checkout.
tree=$work/tree
mkdir -p "$tree"
cp -r "$source_dir/scripts" "$tree/"

# The packages the command installs ($@ run in the copy), one a line, in order; the command
# must stop at the failed install.
installs() {
  rm -f "$work/apt.log"
  if (cd "$tree" && env PATH="$standins:$PATH" "$@") >"$work/out" 2>&1; then
    fail "'$*' went on although its packages could not be installed: $(cat "$work/out")"
  fi
  [ -f "$work/apt.log" ] || return 0
  grep -q '^update' "$work/apt.log" || fail "'$*' installs without apt-get update first"
  local line
  line=$(grep '^install' "$work/apt.log") || fail "'$*' called apt-get without install: $(cat "$work/apt.log")"
  [[ $line == "install -y -qq --no-install-recommends "* ]] || fail "'$*' installs with recommends: $line"
  tr ' ' '\n' <<<"${line#install -y -qq --no-install-recommends }" | grep .
}

# The packages of a group, as the setup script's own --plan tells them on a bare machine
# (the build group always comes along).
group_of() { (cd "$tree" && PATH="$standins:$PATH" scripts/setup.sh --plan "$@"); }

# A set of lines minus another, and equality as sets.
minus() { LC_ALL=C comm -23 <(LC_ALL=C sort -u <<<"$1") <(LC_ALL=C sort -u <<<"$2") | grep . || true; }
same_set() { [ -z "$(minus "$1" "$2")" ] && [ -z "$(minus "$2" "$1")" ]; }
holds() { grep -qxF -- "$2" <<<"$1"; }
oneline() { tr '\n' ' ' <<<"$1" | sed 's/ $//'; }
# What command $1 installs ($2) is, as a set, the packages $3.
expect() {
  same_set "$2" "$3" ||
    fail "$1 installs other packages than its groups: more [$(oneline "$(minus "$2" "$3")")], fewer [$(oneline "$(minus "$3" "$2")")]"
}

plans() {
  local build screen tests snapshots printing packaging bench fuzz
  build=$(group_of)
  screen=$(minus "$(group_of screen)" "$build")
  tests=$(minus "$(group_of tests)" "$build")
  snapshots=$(minus "$(group_of snapshots)" "$build")
  printing=$(minus "$(group_of printing)" "$build")
  packaging=$(minus "$(group_of packaging)" "$build")
  bench=$(minus "$(group_of bench)" "$build")
  fuzz=$(minus "$(group_of fuzz)" "$build")

  # A few anchors, so that the checks below cannot pass on empty groups.
  holds "$build" g++ && holds "$build" qt6-base-dev || fail "the build group lacks the compiler or Qt: $build"
  holds "$snapshots" chromium && holds "$snapshots" qt6-webengine-dev || fail "snapshots group: $snapshots"
  holds "$printing" cups || fail "printing group: $printing"
  holds "$packaging" lintian || fail "packaging group: $packaging"
  holds "$fuzz" clang || fail "fuzz group: $fuzz"
  [ -n "$screen" ] && [ -n "$bench" ] || fail "empty screen or bench group"
  # The tests take in the snapshots, the printing and the private display.
  [ -z "$(minus "$screen$nl$snapshots$nl$printing" "$tests")" ] ||
    fail "the tests group misses $(oneline "$(minus "$screen$nl$snapshots$nl$printing" "$tests")")"

  local demo demo_x test package fuzzing sanitize install
  demo=$(installs env -u DISPLAY -u KORVA_DEMO_INNER scripts/demo.sh)
  demo_x=$(installs env DISPLAY=:99 scripts/demo.sh)
  test=$(installs scripts/test.sh)
  package=$(installs scripts/package.sh)
  fuzzing=$(installs scripts/fuzz.sh)
  sanitize=$(installs scripts/sanitize.sh)
  install=$(installs scripts/setup.sh)

  show() { printf '%-24s %3d: %s\n' "$1" "$(grep -c . <<<"$2")" "$(tr '\n' ' ' <<<"$2")"; }
  show "demo without a display" "$demo"
  show "demo on a display" "$demo_x"
  show "test" "$test"
  show "package" "$package"
  show "fuzz" "$fuzzing"
  show "sanitize" "$sanitize"
  show "setup alone (install)" "$install"

  expect "the demo without a display" "$demo" "$build$nl$screen"
  expect "the demo on a display" "$demo_x" "$build"
  expect "setup alone" "$install" "$build"
  expect "the test command" "$test" "$build$nl$tests"
  expect "the package command" "$package" "$build$nl$packaging"
  expect "the fuzz command" "$fuzzing" "$build$nl$fuzz"
  [ -z "$(minus "$build$nl$tests$nl$fuzz" "$sanitize")" ] ||
    fail "sanitize lacks $(oneline "$(minus "$build$nl$tests$nl$fuzz" "$sanitize")")"

  # Packages already present are not asked for again: with the build group present the
  # headless demo asks for the screen group alone, and --plan lists only what is missing.
  printf '%s\n' "$build" >"$work/installed"
  expect "the demo with the build group present" "$(installs env -u DISPLAY scripts/demo.sh)" "$screen"
  printf '%s\n%s\n' "$build" "$(minus "$screen" "$(sed -n 1p <<<"$screen")")" >"$work/installed"
  [ "$(group_of screen)" = "$(sed -n 1p <<<"$screen")" ] || fail "--plan lists packages that are present"

  # A mistyped group is refused before anything is installed.
  rm -f "$work/apt.log"
  if (cd "$tree" && PATH="$standins:$PATH" scripts/setup.sh --no-build snapshot) >"$work/out" 2>&1; then
    fail "setup.sh took an unknown group"
  fi
  grep -q 'unknown group snapshot' "$work/out" || fail "no word on the unknown group: $(cat "$work/out")"
  [ ! -f "$work/apt.log" ] || fail "an unknown group still ran apt-get"
}

# The program and its tools are the outputs of the `programs` target in the build at $1,
# and nothing it builds comes from the tests, the benchmarks or the fuzz targets.
check_programs_target() {
  local build_dir=$1 built inputs stray
  built=$(ninja -C "$build_dir" -t query programs | sed -n 's|^ *bin/||p')
  for program in korvacm korva-main korva-samples webshotcmd; do
    holds "$built" "$program" || fail "programs does not build $program: $built"
  done
  inputs=$(ninja -C "$build_dir" -t inputs programs)
  stray=$(grep -E "^($source_dir/|$build_dir/)?(tests|bench|fuzz)/|^bin/(.*_tst_|bench_|fuzz_)" <<<"$inputs" || true)
  [ -z "$stray" ] || fail "programs builds test, benchmark or fuzz code: $(head -5 <<<"$stray")"
  echo "programs builds: $(tr '\n' ' ' <<<"$built")from $(grep -c '\.o$' <<<"$inputs") objects"
}

programs() {
  local build_dir
  build_dir=$(cd "$1" && pwd)
  [ -f "$build_dir/build.ninja" ] || { echo "SKIP: $build_dir is not a Ninja build"; exit 0; }

  # The demo's setup goes on to build once nothing is missing: a stand-in cmake notes what
  # it is asked to build.
  cat >"$standins/cmake" <<EOF
#!/bin/sh
echo "\$*" >>"$work/cmake.log"
case "\$*" in *--build*) exit 1 ;; esac
EOF
  chmod +x "$standins/cmake"
  group_of screen >"$work/installed"
  : >"$work/cmake.log"
  (cd "$tree" && env -u DISPLAY -u KORVA_DEMO_INNER PATH="$standins:$PATH" scripts/demo.sh) >"$work/out" 2>&1 || true
  grep -q -- '--build build --target programs ' "$work/cmake.log" ||
    fail "the demo does not build the programs target alone: $(cat "$work/cmake.log" "$work/out")"
  rm "$standins/cmake"

  check_programs_target "$build_dir"

  # Without Qt WebEngine (the snapshots group) the tree configures, and the snapshot tool
  # is built without its engine 0.
  cmake -S "$source_dir" -B "$work/plain" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_Qt6WebEngineWidgets=ON \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "no configure without Qt WebEngine"; }
  ! grep -qi webengine "$work/plain/build.ninja" || fail "the build without Qt WebEngine still uses it"
  check_programs_target "$work/plain"
}

case "$mode" in
  plans) plans ;;
  programs) programs "$3" ;;
  *) fail "unknown mode $mode" ;;
esac
echo "setup $mode: checked"
