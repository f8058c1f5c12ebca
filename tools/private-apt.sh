# A private apt configuration in a folder of the build tree: sources derived from the
# machine's own (the same URIs, components and keyrings), with lists and caches of their
# own there, so the machine's apt configuration and package lists stay as they are.
# Sourced by the scripts that fetch from Debian's archive.

# derive_source_lists DIR TYPE [SUITE]
# Writes DIR/sources.list and DIR/sources.list.d/ from the machine's sources, every entry
# of type TYPE (deb or deb-src). With SUITE, only the entries of the machine's own release
# are kept, each with SUITE in place of the release's name (bookworm-updates becomes
# SUITE-updates): another release of the same archive.
derive_source_lists() {
  local apt=$1 type=$2 suite=${3:-} list parts file release=""
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  if [ -n "$suite" ]; then
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    if [ -z "$release" ]; then
      echo "private-apt.sh: /etc/os-release names no release to replace with $suite" >&2
      return 1
    fi
  fi
  rm -rf "$apt/sources.list.d"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  # One-line entries: deb [options] URI suite components.
  for file in "$list" "$parts"*.list; do
    if [ -f "$file" ]; then
      awk -v type="$type" -v release="$release" -v suite="$suite" '
        $1 != "deb" { next }
        {
          i = 2
          if ($i ~ /^\[/) while ($i !~ /\]$/ && i < NF) i++
          if ($i ~ /^\[/ || $i ~ /\]$/) i++
          s = i + 1
          if (release != "") {
            if ($s != release && index($s, release "-") != 1) next
            $s = suite substr($s, length(release) + 1)
          }
          $1 = type
          print
        }' "$file" >>"$apt/sources.list"
    fi
  done
  # deb822 files: a stanza a paragraph, its suites on one line.
  for file in "$parts"*.sources; do
    if [ -f "$file" ]; then
      awk -v type="$type" -v release="$release" -v suite="$suite" '
        BEGIN { RS = ""; ORS = "\n\n"; FS = "\n" }
        {
          out = ""; keep = 1
          for (i = 1; i <= NF; i++) {
            line = $i
            if (line ~ /^[[:space:]]*Types:/) line = "Types: " type
            if (release != "" && line ~ /^[[:space:]]*Suites:/) {
              n = split(substr(line, index(line, ":") + 1), words, " ")
              line = "Suites:"; kept = 0
              for (w = 1; w <= n; w++)
                if (words[w] == release || index(words[w], release "-") == 1) {
                  line = line " " suite substr(words[w], length(release) + 1); kept++
                }
              keep = kept > 0
            }
            out = out line "\n"
          }
          if (keep) printf "%s\n", out
        }' "$file" >"$apt/sources.list.d/$(basename "$file")"
    fi
  done
}

# private_apt_options DIR: apt-get's options for the configuration in DIR, in the array
# apt_options.
private_apt_options() {
  local apt=$1
  apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
    -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
}
