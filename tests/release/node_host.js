'use strict';
// The npm package's host in the tests (node_test.sh): loads vornqx, prints
// the list, then polls with one mask while the medium MARKER (a path, the
// first argument) arrives. A failed load prints its error and exits 1.
const fs = require('fs');

let vornqx;
try {
  vornqx = require('vornqx');
} catch (error) {
  console.log(`load: ${error.constructor.name}: ${error.message}`);
  process.exit(1);
}
const { getQXList, findNewQX } = vornqx;
const hex = (mask) => `0x${mask.toString(16)}`;
const show = (what, { drive, known }) => console.log(`${what}: "${drive}" ${hex(known)}`);

console.log(`getQXList: ${getQXList()}`);
let poll = findNewQX(0);
show('findNewQX(0)', poll);
const known = poll.known;
poll = findNewQX(known);
show(`findNewQX(${hex(known)})`, poll);
fs.writeFileSync(process.argv[2], '');
poll = findNewQX(poll.known);
show(`findNewQX(${hex(known)}) after ${process.argv[2]}`, poll);
console.log(`getQXList: ${getQXList()}`);
