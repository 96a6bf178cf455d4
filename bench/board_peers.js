// Boards from the npm word-search generators, timed the way bench_board_bench times ours:
// node board_peers.js PEER WORDS_FILE ROWS COLS COUNT SECONDS prints microseconds per board.
// Both are asked for COUNT words from the same list: `wordsearch` places every word it is given,
// so it gets the next COUNT words of the list for each board; `@blex41/word-search` takes the
// whole list and a limit of COUNT.
"use strict";
const fs = require("fs");
const path = require("path");

const [peer, wordsFile, rows, cols, count, seconds] = process.argv.slice(2);
// Where `scripts/bootstrap bench` installs them, outside the checkout.
const cache = process.env.XDG_CACHE_HOME || path.join(require("os").homedir(), ".cache");
const modules = path.join(cache, "wordgrove", "bench-npm", "node_modules");
const words = fs.readFileSync(wordsFile, "utf8").split("\n").filter(Boolean);
const R = +rows, C = +cols, N = +count;

let make;
if (peer === "wordsearch") {
  const wordsearch = require(path.join(modules, "wordsearch"));
  const sets = [];
  for (let k = 0; k < 64; k++) sets.push(Array.from({ length: N }, (_, j) => words[(k * N + j) % words.length]));
  make = (n) => wordsearch(sets[n & 63], C, R);
} else if (peer === "blex41") {
  const WordSearch = require(path.join(modules, "@blex41/word-search"));
  make = () => new WordSearch({ cols: C, rows: R, dictionary: words, maxWords: N });
} else {
  throw new Error("unknown peer " + peer);
}

const run = (ns) => {
  let n = 0;
  const start = process.hrtime.bigint();
  let spent;
  do {
    for (let i = 0; i < 4; i++) make(n++);
    spent = process.hrtime.bigint() - start;
  } while (spent < ns);
  return Number(spent) / 1000 / n;
};
run(BigInt(Math.round(+seconds * 0.5e9)));  // let the JIT settle
console.log(run(BigInt(Math.round(+seconds * 1e9))).toFixed(2));
