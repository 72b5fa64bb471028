# shellcheck shell=bash
# Sourced by the release tests that build the examples of the user's
# README: `readme_snippets README DIR [KINDS]` writes each snippet of README
# to DIR/NAME. A snippet is the fenced block after a line
# `<!-- KIND: NAME -->`, KIND one of KINDS (an extended regular expression
# of them; "snippet" unless given).
readme_snippets() {
  local readme=$1 dir=$2 kinds=${3:-snippet} line name="" in_block=false
  local marker="^<!-- ($kinds): ([A-Za-z0-9_.-]+) -->\$"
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
      name=${BASH_REMATCH[2]}
    fi
  done <"$readme"
}

# `readme_anycpu DIR FILE` writes to FILE the README's AnyCPU program:
# DIR/listqx.cs with `VornQXFolder.Use();` first in its Main, as the README
# says (the class is DIR/anycpu.cs).
readme_anycpu() {
  sed '/static void Main()/,/{/s/{/{ VornQXFolder.Use();/' "$1/listqx.cs" >"$2"
}
