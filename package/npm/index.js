'use strict';
// VornQX.dll of the process's arch, from win32-<arch>/ beside this file,
// called through koffi. Loading throws on another platform or arch.
const fs = require('fs');
const path = require('path');

if (process.platform !== 'win32') {
  throw new Error(`vornqx: VornQX.dll runs on Windows (win32), not on ${process.platform}`);
}
// In an Electron app, Windows loads no DLL from inside app.asar: its
// packagers put native files in app.asar.unpacked.
const dll = path.join(__dirname.replace(/app\.asar(?=$|[\\/])/, 'app.asar.unpacked'),
  `win32-${process.arch}`, 'VornQX.dll');
if (!fs.existsSync(dll)) {
  throw new Error(`vornqx: no VornQX.dll for the arch ${process.arch} (${dll})`);
}
const koffi = require('koffi');

const VORNQX_LIST_SIZE = 25; // 24 letters and the NUL
const qx = koffi.load(dll);
const GetQXList = qx.func('void __stdcall GetQXList(_Out_ uint8_t *list)');
const FindNewQX = qx.func('char __stdcall FindNewQX(_Inout_ uint32_t *known)');

/** The letters of the QX drives present now, ascending: "FG", or "". */
function getQXList() {
  const list = Buffer.alloc(VORNQX_LIST_SIZE);
  GetQXList(list);
  return list.toString('latin1', 0, list.indexOf(0));
}

/**
 * One poll: `known` is the poller's mask (0 at first), `drive` the lowest
 * letter present now that was not in it ("" when none is new), and the
 * returned `known` the mask to pass to the next poll.
 */
function findNewQX(known) {
  const mask = [known >>> 0];
  const letter = FindNewQX(mask);
  return { drive: letter ? String.fromCharCode(letter) : '', known: mask[0] };
}

module.exports = { getQXList, findNewQX };
