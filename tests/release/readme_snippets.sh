# shellcheck shell=bash
# Sourced by the release tests that build the examples of the user's
# README: `readme_snippets README DIR` writes each snippet of README to
# DIR/NAME. A snippet is the fenced block after a line
# `<!-- snippet: NAME -->`.
readme_snippets() {
  local readme=$1 dir=$2 line name="" in_block=false
  local marker='^<!-- snippet: ([A-Za-z0-9_.-]+) -->$'
  mkdir -p "$dir"
  while IFS= read -r line; do
    if $in_block; then
      if [[ $line == '```' ]]; then
        in_block=false name=""
      else
        printf '%s\n' "$line" >>"$dir/$name"
      fi
    elif [[ -n $name ]]; then
      [[ $line == '```'* ]] || { echo "snippets: no fenced block after the $name marker" >&2; return 1; }
      in_block=true
      : >"$dir/$name"
    elif [[ $line =~ $marker ]]; then
      name=${BASH_REMATCH[1]}
    fi
  done <"$readme"
}
