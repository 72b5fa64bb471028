# The stack that each export's code takes, from llvm-objdump -d -r of the
# DLL's objects (x86, x64 and arm64 COFF), for measure.sh's stack_needs.
# Every function is followed along its branches from its entry, with the
# bytes it has taken below its entry at each instruction; its calls, found
# by their relocations, give the call graph. Nothing is known by name but
# the exports (-v exports="NAME..."): the symbols only tell the functions
# apart. Calls through a register or an import slot leave the DLL's code:
# Control Flow Guard's table, which check_pe holds to the exports and the
# entry, names every function of it that an indirect call may reach.
# Prints "NAME TOTAL PARTS PATH" for each export (measure.sh); on code it
# cannot follow, says why on stderr and exits 1.

function bad(why) {
  print "stack_walk: " why > "/dev/stderr"
  failed = 1
  exit 1
}

function hex(s,   i, n, c) {
  sub(/^0x/, "", s)
  n = 0
  for (i = 1; i <= length(s); i++) {
    c = index("0123456789abcdef", substr(s, i, 1))
    if (c == 0) bad("'" s "' is not a hexadecimal number")
    n = n * 16 + c - 1
  }
  return n
}

# An immediate as llvm-objdump prints it: "$0x218", "#-0x60", "#16".
function immediate(s,   sign) {
  sub(/^[$#]/, "", s)
  sign = 1
  if (substr(s, 1, 1) == "-") { sign = -1; s = substr(s, 2) }
  if (s ~ /^0x/) return sign * hex(s)
  if (s !~ /^[0-9]+$/) bad("'" s "' is not an immediate")
  return sign * s
}

# The branch target an operand list prints: "0x4b <F+0x4b>".
function target(ops) {
  if (!match(ops, /0x[0-9a-f]+ </)) bad("a branch to '" ops "', which names no place")
  return hex(substr(ops, RSTART, RLENGTH - 2))
}

# The function a call's or a jump's relocated symbol is: this object's
# own first, then the only one of that name; -1 for an import slot.
function callee(sym, obj) {
  if (sym ~ /^__imp_/) return -1
  if ((obj, sym) in local_fn) return local_fn[obj, sym]
  if (sym in global_fn && global_fn[sym] >= 0) return global_fn[sym]
  bad("a call to " sym ", which is no function of the DLL's objects and no import")
}

/file format coff-/ {
  obj = $0
  sub(/:[ \t]*file format .*/, "", obj)
  arch = $NF
  if (arch != "coff-i386" && arch != "coff-x86-64" && arch != "coff-arm64")
    bad(obj ": no stack walk for " arch)
  next
}

/^[0-9a-f]+ <.*>:$/ {
  sym = $0
  sub(/^[0-9a-f]+ </, "", sym)
  sub(/>:$/, "", sym)
  nf++
  fname[nf] = sym
  fobj[nf] = obj
  farch[nf] = arch
  ffirst[nf] = ni + 1
  if ((obj, sym) in local_fn) bad(obj " defines " sym " twice")
  local_fn[obj, sym] = nf
  # A symbol two objects define (each its own static) names neither.
  if (sym in global_fn) global_fn[sym] = -1
  else global_fn[sym] = nf
  next
}

/IMAGE_REL_/ { if (ni > 0) irel[ni] = $NF; next }

/^ +[0-9a-f]+: *\t/ {
  if (nf == 0) next
  line = $0
  sub(/^ +/, "", line)
  ni++
  ifn[ni] = nf
  iaddr[ni] = hex(substr(line, 1, index(line, ":") - 1))
  sub(/^[^\t]*\t/, "", line)
  split(line, part, "\t")
  imn[ni] = part[1]
  iops[ni] = (2 in part) ? part[2] : ""
  sub(/[ \t]+(#|\/\/) .*$/, "", iops[ni])  # the disassembler's comment
  delete part
  at[nf, iaddr[ni]] = ni
  flast[nf] = ni
  # A __stdcall function pops its arguments: "retl $0xc". Known before any
  # walk, for its callers.
  if (arch != "coff-arm64" && imn[ni] ~ /^ret/ && iops[ni] != "")
    fpops[nf] = immediate(iops[ni])
  next
}

# What instruction i does to the stack, from depth cur: sets cur (the
# bytes taken below the function's entry after it), next_known (0 when no
# instruction runs after it), branch (a target address in the function, or
# -1) and, for a call or a tail jump, call_to (a function, or -1 for code
# outside the DLL) with call_depth, the depth at the callee's entry.
function step(f, i,   mn, ops, w, n, d) {
  mn = imn[i]; ops = iops[i]
  next_known = 1; branch = -1; call_to = ""; call_depth = 0
  if (farch[f] == "coff-arm64") {
    # Pre-indexed writeback takes stack ("[sp, #-0x60]!"), post-indexed
    # gives it back ("[sp], #0x60").
    if (ops ~ /\[sp, #-?(0x)?[0-9a-f]+\]!$/) {
      n = ops; sub(/.*\[sp, /, "", n); sub(/\]!$/, "", n)
      cur -= immediate(n)
      return
    }
    if (ops ~ /\[sp\], #-?(0x)?[0-9a-f]+$/) {
      n = ops; sub(/.*\[sp\], /, "", n)
      cur -= immediate(n)
      return
    }
    if (ops ~ /^sp, sp, #/) {
      n = ops; sub(/^sp, sp, /, "", n)
      w = 1
      if (n ~ /, lsl #12$/) { w = 4096; sub(/, lsl #12$/, "", n) }
      if (mn == "sub") { cur += w * immediate(n); return }
      if (mn == "add") { cur -= w * immediate(n); return }
    }
    if (mn == "mov" && ops == "x29, sp") { fp = cur; return }
    if (mn == "add" && ops ~ /^x29, sp, #/) {
      n = ops; sub(/^x29, sp, /, "", n); fp = cur - immediate(n); return
    }
    if (mn == "mov" && ops == "sp, x29") { cur = fp; return }
    if (mn == "sub" && ops ~ /^sp, x29, #/) {
      n = ops; sub(/^sp, x29, /, "", n); cur = fp + immediate(n); return
    }
    if (ops ~ /^w?sp,/) bad(fname[f] ": '" mn " " ops "' moves the stack pointer by what the code computes")
    if (mn == "ret" || mn == "udf" || mn == "brk") { next_known = 0; return }
    if (mn == "bl") {
      if (!(i in irel)) bad(fname[f] ": a call with no relocation")
      call_to = callee(irel[i], fobj[f]); call_depth = cur; return
    }
    if (mn == "blr") { call_to = -1; call_depth = cur; return }
    if (mn == "br") { call_to = -1; call_depth = cur; next_known = 0; return }
    if (mn == "b") {
      if (i in irel) { call_to = callee(irel[i], fobj[f]); call_depth = cur; next_known = 0; return }
      branch = target(ops); next_known = 0; return
    }
    if (mn ~ /^b\./ || mn ~ /^(cbz|cbnz|tbz|tbnz)$/) { branch = target(ops); return }
    return
  }
  # x86 and x64, AT&T syntax: the destination comes last.
  w = farch[f] == "coff-i386" ? 4 : 8
  if (mn ~ /^push/) { cur += (mn ~ /w$/ ? 2 : w); return }
  if (mn ~ /^pop/) {
    cur -= (mn ~ /w$/ ? 2 : w)
    if (ops ~ /%[er]sp$/) bad(fname[f] ": '" mn " " ops "' loads the stack pointer")
    return
  }
  if (ops ~ /^\$-?(0x)?[0-9a-f]+, %[er]sp$/) {
    n = ops; sub(/, %[er]sp$/, "", n)
    if (mn ~ /^sub/) { cur += immediate(n); return }
    if (mn ~ /^add/) { cur -= immediate(n); return }
  }
  if (mn ~ /^mov/ && ops ~ /^%[er]sp, %[er]bp$/) { fp = cur; return }
  if (mn ~ /^mov/ && ops ~ /^%[er]bp, %[er]sp$/) { cur = fp; return }
  if (mn ~ /^leave/) { cur = fp - w; return }
  if (ops ~ /%[er]?sp$/) bad(fname[f] ": '" mn " " ops "' moves the stack pointer by what the code computes")
  if (mn ~ /^ret/) { next_known = 0; return }
  if (mn ~ /^(ud2|int3|hlt)/) { next_known = 0; return }
  if (mn ~ /^call/) {
    call_depth = cur + w
    if (i in irel && ops !~ /^\*/) { call_to = callee(irel[i], fobj[f]); return }
    if (i in irel && irel[i] !~ /^__imp_/) bad(fname[f] ": a call through " irel[i] ", which is no import slot")
    if (ops ~ /^\*/) { call_to = -1; return }
    bad(fname[f] ": a call with no relocation")
  }
  if (mn ~ /^jmp/) {
    next_known = 0
    if (i in irel) {
      if (ops ~ /^\*/ && irel[i] !~ /^__imp_/) bad(fname[f] ": a jump through " irel[i] ", which is no import slot")
      call_to = ops ~ /^\*/ ? -1 : callee(irel[i], fobj[f]); call_depth = cur; return
    }
    if (ops ~ /^\*/) { call_to = -1; call_depth = cur; return }
    branch = target(ops); return
  }
  if (mn ~ /^j/ || mn ~ /^loop/) { branch = target(ops); return }
}

# What a callee pops of its arguments when it returns: a __stdcall
# function of the DLL as its ret says, an import slot as its decorated
# symbol says (__imp__GetDriveTypeA@4).
function popped(i, to,   n) {
  if (to >= 0) return (to in fpops) ? fpops[to] : 0
  if (farch[ifn[i]] == "coff-i386" && (i in irel) && irel[i] ~ /@[0-9]+$/) {
    n = irel[i]; sub(/.*@/, "", n); return n + 0
  }
  return 0
}

# Follows function f from its entry until every reachable instruction has
# one depth: its deepest point of its own (fdeep) and its calls (ncalls,
# call_at, call_fn, call_dep).
function walk(f,   i, n, known, changed, rounds, t, padding) {
  delete depth
  depth[ffirst[f]] = 0
  fdeep[f] = 0
  fncalls[f] = 0
  for (rounds = 0; rounds <= flast[f] - ffirst[f] + 1; rounds++) {
    changed = 0
    known = 0
    for (i = ffirst[f]; i <= flast[f]; i++) {
      if (i in depth) {
        if (known && depth[i] != cur) bad(fname[f] ": offset " iaddr[i] " is reached at two stack depths")
        cur = depth[i]; known = 1
      } else if (known) {
        depth[i] = cur; changed = 1
      }
      if (!known) continue
      step(f, i)
      if (cur > fdeep[f]) fdeep[f] = cur
      if (call_to != "") {
        if (!((f, i) in seen_call)) {
          seen_call[f, i] = 1
          n = ++fncalls[f]
          call_at[f, n] = i; call_fn[f, n] = call_to; call_dep[f, n] = call_depth
        }
        if (next_known) cur -= popped(i, call_to)
      }
      if (branch >= 0) {
        if (!((f, branch) in at)) bad(fname[f] ": a branch out of the function, to " branch)
        t = at[f, branch]
        if (t in depth) {
          if (depth[t] != cur) bad(fname[f] ": offset " branch " is reached at two stack depths")
        } else {
          depth[t] = cur; changed = 1
        }
      }
      known = next_known
    }
    if (!changed) break
  }
  for (i = ffirst[f]; i <= flast[f]; i++) {
    padding = imn[i] ~ /^(nop|int3|udf|data16)/
    if (!(i in depth) && !padding) bad(fname[f] ": offset " iaddr[i] " (" imn[i] ") is reached by no path the walk can follow")
  }
  if (fdeep[f] < 0) bad(fname[f] ": returns with more stack than it took")
}

# The most stack f takes below its entry, with the calls beneath it;
# best[f] the call it takes it through (0: its own deepest point), and
# fsteps[f] the functions of the DLL on that path. Of paths equally deep
# the shortest counts, so that the order of calls does not move the parts.
function need(f,   n, v, to, steps, most, way, fewest) {
  if (f in fneed) return fneed[f]
  if (f in busy) bad(fname[f] " calls itself, so its stack has no bound")
  busy[f] = 1
  most = fdeep[f]; way = 0; fewest = 1
  for (n = 1; n <= fncalls[f]; n++) {
    to = call_fn[f, n]
    v = call_dep[f, n] + (to >= 0 ? need(to) : 0)
    steps = 1 + (to >= 0 ? fsteps[to] : 0)
    if (v > most || (v == most && steps < fewest)) {
      most = v; way = n; fewest = steps
    }
  }
  delete busy[f]
  fneed[f] = most; best[f] = way; fsteps[f] = fewest
  return most
}

END {
  if (failed) exit 1
  if (nf == 0) bad("no functions in the disassembly")
  for (f = 1; f <= nf; f++) walk(f)
  n = split(exports, names, "\n")
  for (e = 1; e <= n; e++) {
    found = 0
    for (f = 1; f <= nf; f++) {
      sym = fname[f]
      sub(/^_/, "", sym)
      sub(/@[0-9]+$/, "", sym)
      if (sym == names[e] && global_fn[fname[f]] == f) { found = f }
    }
    if (!found) bad("no function of the DLL's objects is the export " names[e])
    total = need(found)
    parts = ""; path = ""
    for (f = found; f > 0; f = to) {
      b = best[f]
      to = b ? call_fn[f, b] : 0
      piece = b ? call_dep[f, b] : fdeep[f]
      parts = parts (parts == "" ? "" : "+") piece
      path = path (path == "" ? "" : ">") fname[f]
    }
    print names[e], total, parts, path
  }
}
