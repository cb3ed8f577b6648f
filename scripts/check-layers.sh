#!/usr/bin/env bash
# Layer check: every #include "folder/..." points down the folder order below, the order has
# no cycle, each folder's files open only its own namespace, and the libraries hold no
# mutable namespace-scope or static variable.
#
#   scripts/check-layers.sh [BUILD_DIR]
#
# Without BUILD_DIR: the include order and a source grep for non-const extern declarations.
# With BUILD_DIR: also nm over the static libraries of the state-free folders found there.
# Exit 0 when all holds, 1 with one line per offence otherwise, 2 on a usage error.
set -euo pipefail

# One line per source folder: the folder, then the folders it may include ("-": none). A
# folder may name only folders on the lines above it, so the order cannot hold a cycle; a
# pattern such as encoder/* stands for every listed folder it matches. A folder that does
# not exist yet is skipped; a source folder without a line is an error. A file belongs to
# the longest folder on the list that contains it.
LAYERS='
base                  -
codec                 base
encoder/common        codec base
encoder/syntax        encoder/common codec base
encoder/transform     encoder/common codec base
encoder/motion        encoder/common codec base
encoder/macroblock    encoder/syntax encoder/transform encoder/motion encoder/common codec base
encoder/rate          encoder/macroblock encoder/common codec base
encoder/resilience    encoder/rate encoder/macroblock encoder/syntax encoder/transform encoder/motion encoder/common codec base
encoder/picture       encoder/resilience encoder/rate encoder/macroblock encoder/syntax encoder/transform encoder/motion encoder/common codec base
encoder/driver        encoder/* codec base
decoder/syntax        codec base
decoder/reconstruction decoder/syntax codec base
decoder/conceal       decoder/reconstruction decoder/syntax codec base
decoder/picture       decoder/conceal decoder/reconstruction decoder/syntax codec base
decoder/placement     decoder/picture decoder/conceal decoder/reconstruction decoder/syntax codec base
decoder/driver        decoder/* codec base
errgen                base
lossgen               codec base
launcher/model        base
launcher/platform     launcher/model base
launcher/ui           launcher/model launcher/platform base
lab                   base
'

# The programs' own folders (command line, reports, output files): no other folder includes
# them, whatever the table says; the libraries below them serve the programs, never the other
# way round, and qorvlab starts the programs rather than linking them.
PROGRAMS='encoder/driver decoder/driver errgen lossgen lab'

# Folders whose files may include anything (and are not checked themselves).
EXEMPT='tests bench'

# The namespace of each folder's code (a file belongs to the longest folder that holds it):
# a file may open a namespace of the kit (one under qorv, qorvdec, qorvlab, zekra or volmar)
# only when it is its folder's namespace or one inside it.
NAMESPACES='
base                  qorv::base
codec                 qorv::codec
encoder               qorv::encoder
encoder/driver        qorv::encoder::driver
decoder               qorv::decoder
decoder/driver        qorvdec
errgen                zekra
lossgen               volmar
launcher/model        qorv::launcher
launcher/platform     qorv::platform
launcher/ui           qorv::ui
lab                   qorvlab
'
KIT_ROOTS='qorv qorvdec qorvlab zekra volmar'

# Folders that hold no mutable state: their libraries go through nm, their sources through
# the extern grep.
STATE_FREE='base codec encoder decoder errgen lossgen lab'

# Writable symbols that the toolchain emits on its own: the iostream initialiser object, the
# exception personality references of unwinding tables, and the once-flags of local statics
# (the variable they guard is checked under its own name).
TOOLCHAIN_SYMBOLS='^(std::__ioinit|DW\.ref\..*|guard variable for .*)$'

if [ $# -gt 1 ] || [ "${1:-}" = "-h" ] || [ "${1:-}" = "--help" ]; then
  echo "usage: scripts/check-layers.sh [BUILD_DIR]" >&2
  exit 2
fi
build_dir=${1:-}
if [ -n "$build_dir" ]; then
  if [ ! -d "$build_dir" ]; then
    echo "check-layers: no build folder $build_dir" >&2
    exit 2
  fi
  build_dir=$(cd "$build_dir" && pwd)
fi
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Source files: what git knows (tracked, or new and not ignored), else everything outside
# the build folders.
list_sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard
  else
    find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||'
  fi | grep -E '\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl)$' | while read -r f; do [ -f "$f" ] && echo "$f"; done
}
list_sources | sort >"$work/sources"

printf '%s\n' "$LAYERS" | sed 's/#.*//' | awk 'NF' >"$work/layers"

# --- the include order ------------------------------------------------------------------
# One awk pass: checks the table, maps every file and include target to its folder, prints
# each offence and writes the folder-to-folder edges for the cycle check.
while read -r f; do
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" /dev/null || true
done <"$work/sources" >"$work/includes"

cut -d/ -f1 "$work/sources" | sort -u >"$work/top_folders"

awk -v exempt="$EXEMPT" -v programs="$PROGRAMS" -v edges="$work/edges" '
  function glob_match(pattern, name,   re) {
    re = pattern; gsub(/[.]/, "[.]", re); gsub(/[*]/, "[^/]*", re)
    return name ~ ("^" re "$")
  }
  function layer_of(path,   best, i, f) {
    best = ""
    for (i = 1; i <= n_layers; ++i) {
      f = layer[i]
      if ((path == f || index(path, f "/") == 1) && length(f) > length(best)) best = f
    }
    return best
  }
  function is_exempt(path,   i) {
    for (i = 1; i <= n_exempt; ++i)
      if (path == ex[i] || index(path, ex[i] "/") == 1) return 1
    return 0
  }
  function dir_of(path) { return sub(/\/[^\/]*$/, "", path) ? path : "." }
  BEGIN {
    n_exempt = split(exempt, ex, " ")
    n_programs = split(programs, list, " ")
    for (i = 1; i <= n_programs; ++i) program[list[i]] = 1
  }
  FILENAME == ARGV[1] {                       # the layer table
    ++n_layers; layer[n_layers] = $1; pos[$1] = n_layers
    for (j = 2; j <= NF; ++j) {
      if ($j == "-") continue
      found = 0
      for (k = 1; k < n_layers; ++k) {
        if (!glob_match($j, layer[k])) continue
        found = 1
        if (layer[k] in program) { printf "layer table: %s may include %s, a program'"'"'s folder\n", $1, layer[k]; bad = 1 }
      }
      if (!found) { printf "layer table: %s may include %s, which is not on a line above it\n", $1, $j; bad = 1 }
      allowed[$1] = allowed[$1] " " $j
    }
    next
  }
  FILENAME == ARGV[2] { top_folder[$1] = 1; next }   # the top folders of the tree
  FILENAME == ARGV[3] {                               # every source file
    d = dir_of($0)
    if (is_exempt(d) || d == ".") next
    if (layer_of(d) == "" && !(d in reported)) {
      reported[d] = 1
      printf "%s: folder %s has no line in the layer table of scripts/check-layers.sh\n", $0, d; bad = 1
    }
    next
  }
  {                                                   # file:line:#include "path"
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    from_dir = dir_of(file)
    if (is_exempt(from_dir)) next
    from = layer_of(from_dir)
    if (from == "") next                              # reported above
    if (index(target, "/") == 0) next                 # beside the file
    first = target; sub(/\/.*/, "", first)
    if (!(first in top_folder)) next                  # not a path of this tree
    to_dir = dir_of(target)
    to = layer_of(to_dir)
    if (to == "") {
      printf "%s:%s: includes \"%s\" from %s, a folder without a line in the layer table\n", file, line, target, to_dir
      bad = 1; next
    }
    if (to == from) next
    print from, to > edges
    if (to in program) {
      printf "%s:%s: includes \"%s\": %s may not include %s, a program'"'"'s folder\n", file, line, target, from, to
      bad = 1; next
    }
    ok = 0; m = split(allowed[from], list, " ")
    for (j = 1; j <= m; ++j) if (glob_match(list[j], to)) ok = 1
    if (!ok) {
      printf "%s:%s: includes \"%s\": %s may not include %s\n", file, line, target, from, to
      bad = 1
    }
  }
  END { exit bad }
' "$work/layers" "$work/top_folders" "$work/sources" "$work/includes" >"$work/report" || true
touch "$work/edges"

# Cycles between folders in the includes as they are (none can pass the order above, but
# naming them shows what to untangle first).
sort -u "$work/edges" | tsort 2>&1 >/dev/null | awk '
  /input contains a loop/ { if (n) print "cycle: " loop " -> " first; loop = ""; n = 0; next }
  { sub(/^tsort: /, ""); loop = n ? loop " -> " $0 : $0; first = n ? first : $0; ++n }
  END { if (n) print "cycle: " loop " -> " first }
' >>"$work/report" || true

# --- namespaces -------------------------------------------------------------------------
# Only namespaces opened in the first column are read (the kit opens its own there; an inner
# one, indented or not, that is no kit root is not checked).
printf '%s\n' "$NAMESPACES" | awk 'NF' >"$work/namespaces"
while read -r f; do
  grep -nE '^namespace[[:space:]]+[A-Za-z_][A-Za-z0-9_:]*[[:space:]]*\{' "$f" /dev/null || true
done <"$work/sources" >"$work/opened"
awk -v exempt="$EXEMPT" -v roots="$KIT_ROOTS" '
  function is_exempt(path,   i) {
    for (i = 1; i <= n_exempt; ++i)
      if (path == ex[i] || index(path, ex[i] "/") == 1) return 1
    return 0
  }
  BEGIN {
    n_exempt = split(exempt, ex, " ")
    n_roots = split(roots, list, " ")
    for (i = 1; i <= n_roots; ++i) root[list[i]] = 1
  }
  FILENAME == ARGV[1] { folder[++n] = $1; ns[n] = $2; next }
  {                                                   # file:line:namespace name {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    name = rest; sub(/^[^:]*:namespace[[:space:]]+/, "", name); sub(/[[:space:]]*\{.*/, "", name)
    first = name; sub(/::.*/, "", first)
    if (!(first in root) || is_exempt(file)) next
    best = 0
    for (i = 1; i <= n; ++i)
      if (index(file, folder[i] "/") == 1 && (!best || length(folder[i]) > length(folder[best]))) best = i
    if (!best) { printf "%s:%s: opens namespace %s, but its folder has no namespace in scripts/check-layers.sh\n", file, line, name; next }
    if (name != ns[best] && index(name, ns[best] "::") != 1)
      printf "%s:%s: opens namespace %s; the code of %s is in %s\n", file, line, name, folder[best], ns[best]
  }
' "$work/namespaces" "$work/opened" >>"$work/report" || true

# --- mutable state ----------------------------------------------------------------------
state_sources() {
  local folder
  for folder in $STATE_FREE; do grep -E "^$folder/" "$work/sources" || true; done
}
state_sources >"$work/state_sources"

# Quick first check: a non-const extern declaration names a variable defined somewhere.
while read -r f; do
  grep -nE '^[[:space:]]*extern[[:space:]]+' "$f" /dev/null |
    grep -vE ':[[:space:]]*extern[[:space:]]+("C"|const[[:space:]]|constexpr[[:space:]])' |
    sed 's/^\([^:]*:[0-9]*\):[[:space:]]*/\1: mutable variable declared: /' || true
done <"$work/state_sources" >>"$work/report"

# A variable in .bss may still be a constant: g++ puts a const object whose value is
# computed at start-up (a std::string, a table built by a function) there and fills it before
# main. (A constant with a value known at compile time lands in .rodata or .data.rel.ro.)
# Such a symbol passes when it is declared const or constexpr in these sources, with no
# pointer declarator left unqualified: at namespace scope (a line that starts in the first
# column) or, for a local static, as "static const" inside its function. It is listed as
# allowed so that the excuse can be read.
const_declaration() {
  local name=$1 local_static=$2 pattern
  local type='[^;=(]*[[:space:]&*]'
  local end='[[:space:]]*(=|\{|\[|;|\()'
  if [ "$local_static" = 1 ]; then
    pattern="^[[:space:]]+static[[:space:]]+(inline[[:space:]]+)?(const|constexpr)[[:space:]]${type}${name}${end}"
  else
    pattern="^((static|inline|extern)[[:space:]]+)*(const|constexpr)[[:space:]]${type}${name}${end}"
  fi
  [ -s "$work/state_sources" ] || return 1
  xargs -a "$work/state_sources" -d '\n' grep -nE "$pattern" 2>/dev/null |
    awk -v name="$name" '{
      text = $0; sub(/^[^:]*:[0-9]*:/, "", text)
      declarator = substr(text, 1, match(text, "[[:space:]&*]" name "[[:space:]]*([={[;(]|$)"))
      star = match(declarator, /[*][^*]*$/)
      if (star && substr(declarator, star) !~ /[*][[:space:]]*const[[:space:]]*$/) next
      print; exit
    }'
}

if [ -n "$build_dir" ]; then
  archives=()
  for folder in $STATE_FREE; do
    [ -d "$build_dir/$folder" ] || continue
    while read -r a; do archives+=("$a"); done < <(find "$build_dir/$folder" -name '*.a' -type f | sort)
  done
  if [ ${#archives[@]} -eq 0 ]; then
    echo "check-layers: no static library of ${STATE_FREE// //, } in $build_dir" >>"$work/report"
  fi
  for a in "${archives[@]}"; do
    # sysv form: name | value | class | type | size | line | section. Writable classes only;
    # .rodata and .data.rel.ro (read-only once relocated: vtables, const pointer tables)
    # are constant whatever the class letter says.
    nm -C -f sysv "$a" 2>/dev/null | awk -F'|' -v archive="${a#"$build_dir"/}" '
      function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
      NF >= 7 {
        class = trim($3); section = trim($7); name = trim($1)
        if (class !~ /^[BbDdVvuGgSs]$/) next
        if (section ~ /^\.(rodata|data\.rel\.ro)/ || section == "") next
        print archive "\t" class "\t" section "\t" name
      }'
  done | sort -u >"$work/writable"

  while IFS=$'\t' read -r archive class section name; do
    [[ $name =~ $TOOLCHAIN_SYMBOLS ]] && continue
    # The variable behind a reference temporary; the bare name of a qualified one.
    base=${name#reference temporary #* for }
    base=${base%\[abi:cxx11\]}
    base=${base##*::}
    local_static=0
    [[ $name == *")::"* ]] && local_static=1
    if [[ $section == .bss* ]] && [[ $base =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] && declared=$(const_declaration "$base" $local_static) && [ -n "$declared" ]; then
      echo "allowed: $name ($archive, $section): const, initialised at start-up ($(cut -d: -f1-2 <<<"$declared"))" >>"$work/notes"
      continue
    fi
    echo "$archive: mutable variable: $name (nm class $class, section $section)"
  done <"$work/writable" >>"$work/report"
fi

status=0
if [ -s "$work/report" ]; then
  cat "$work/report"
  status=1
fi
if [ -s "$work/notes" ]; then cat "$work/notes"; fi
if [ $status -eq 0 ]; then
  echo "check-layers: $(wc -l <"$work/sources") files, folder order kept, no mutable state found${build_dir:+ (libraries in $build_dir checked)}"
else
  echo "check-layers: $(grep -vc '^allowed:' "$work/report") offences"
fi
exit $status
