// gradecheck's page: checks a list file with gradecheck's own code, compiled
// to WebAssembly (gradecheck.js), and shows every problem in the file's text.
// Nothing leaves the browser. Text from the file only ever reaches the page
// as text nodes.
'use strict';

const ROW_HEIGHT = 20; // px, as --row in page.css
const TALLEST_SCROLL = 8e6; // px; browsers cap an element's height near 17 million
const LINES_PER_MARK = 256; // a line's start is kept for one line in this many
const LONGEST_SHOWN_LINE = 4096; // bytes of a line that are shown; the rest is cut
const CONTEXT_ROWS = 3; // rows shown above a problem that the list jumps to

const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
const encoder = new TextEncoder();
const $ = (id) => document.getElementById(id);

const ESCAPE_START = 0; // in gradecheck_shown's result: an escaped character follows
const ESCAPE_END = 0x3e; // '>', which ends each escape

// ---- The checker ---------------------------------------------------------

let checkerLoading = null;
let shownBy = null; // the checker that made the report shown, which shows its text

function checker() {
  checkerLoading ??= createGradecheck();
  return checkerLoading;
}

// Copies `inputs` (byte arrays) into the checker's memory, gives `use` each
// one's address and size, and frees them after.
function withInputs(module, inputs, use) {
  const places = [];
  try {
    for (const input of inputs) {
      const address = module._malloc(Math.max(input.length, 1));
      if (address === 0) throw new Error('there is not enough memory for this file');
      module.HEAPU8.set(input, address);
      places.push(address, input.length);
    }
    return use(places);
  } finally {
    for (let i = 0; i < places.length; i += 2) module._free(places[i]);
  }
}

// The bytes of an entry's result, copied out of the checker, which frees it.
function takeResult(module, result) {
  const address = module._gradecheck_result_data(result);
  const bytes = module.HEAPU8.slice(address, address + module._gradecheck_result_size(result));
  module._gradecheck_result_free(result);
  return bytes;
}

// What gradecheck makes of `bytes` under `name`: the JSON document as bytes,
// its file's report, and the summary lines as gradecheck prints them.
function check(module, name, bytes) {
  return withInputs(module, [encoder.encode(name), bytes], (where) => {
    const json = takeResult(module, module._gradecheck_json(...where));
    const summary = decoder.decode(takeResult(module, module._gradecheck_summary(...where)));
    const parsed = JSON.parse(decoder.decode(json));
    return { json, report: parsed.files[0], summary };
  });
}

// The list as `gradecheck --fix` writes it.
function fixedList(module, bytes) {
  return withInputs(module, [bytes], (where) => takeResult(module, module._gradecheck_fixed(...where)));
}

// What `gradecheck --fix` says it changed: "header row removed, ...".
function fixChanges(module, bytes) {
  const changes = withInputs(module, [bytes], (where) => takeResult(module, module._gradecheck_fix_changes(...where)));
  return decoder.decode(changes);
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// `bytes` in pieces as gradecheck's source lines show them: runs of
// characters shown as themselves, and each byte or character that would not
// be seen, escaped as <FF> or <U+00A0>. Each piece covers bytes from..to.
function shownPieces(bytes) {
  const shown = withInputs(shownBy, [bytes], (where) => takeResult(shownBy, shownBy._gradecheck_shown(...where)));
  const pieces = [];
  let from = 0;
  for (let at = 0; at < shown.length;) {
    if (shown[at] === ESCAPE_START) {
      const end = shown.indexOf(ESCAPE_END, at + 2) + 1;
      const text = String.fromCharCode(...shown.subarray(at + 2, end));
      pieces.push({ from, to: from + shown[at + 1], text });
      from += shown[at + 1];
      at = end;
    } else {
      const next = shown.indexOf(ESCAPE_START, at);
      const end = next === -1 ? shown.length : next;
      pieces.push({ from, to: from + end - at, text: null });
      from += end - at;
      at = end;
    }
  }
  return pieces;
}

// ---- Lines of the file ---------------------------------------------------

// Where lines start: every LINES_PER_MARK-th line's start is kept, so that a
// line is found from the mark before it; lines end at a line feed.
function indexLines(bytes) {
  const marks = [0];
  let lines = 1;
  for (let next = bytes.indexOf(10); next !== -1; next = bytes.indexOf(10, next + 1)) {
    if (next + 1 === bytes.length) break; // a last line feed starts no line
    if (lines % LINES_PER_MARK === 0) marks.push(next + 1);
    lines++;
  }
  return { bytes, marks, count: lines };
}

// The start of 1-based line `line`.
function lineStart(index, line) {
  const mark = Math.floor((line - 1) / LINES_PER_MARK);
  let start = index.marks[mark];
  for (let at = mark * LINES_PER_MARK + 1; at < line; at++) start = index.bytes.indexOf(10, start) + 1;
  return start;
}

// The line's bytes from `start`, without its line end (LF, or CR LF).
function lineAt(bytes, start) {
  let end = bytes.indexOf(10, start);
  if (end === -1) end = bytes.length;
  const next = end + 1;
  if (end > start && bytes[end - 1] === 13) end--;
  return { text: bytes.subarray(start, end), next };
}

// ---- Text into the page, as text -----------------------------------------

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// Appends bytes from..to of `bytes`, split into `pieces`, to `parent`: each
// escaped piece that starts there as a token.
function appendShown(parent, bytes, pieces, from, to) {
  for (const piece of pieces) {
    if (piece.to <= from || piece.from >= to) continue;
    if (piece.text === null) {
      parent.append(decoder.decode(bytes.subarray(Math.max(from, piece.from), Math.min(to, piece.to))));
    } else if (piece.from >= from) {
      const token = element('span', 'invisible', piece.text);
      token.title = piece.text.startsWith('<U+') ? piece.text.slice(1, -1) : `the byte 0x${piece.text.slice(1, -1)}`;
      parent.append(token);
    }
  }
}

// Appends `text` to `parent` as gradecheck shows it.
function appendText(parent, text) {
  const bytes = encoder.encode(text);
  appendShown(parent, bytes, shownPieces(bytes), 0, bytes.length);
}

function severityWord(problem) {
  return problem.severity === 'error' ? 'error' : 'warning';
}

// "LINE:COLUMN: severity: message", or without the place for the whole file.
function problemLine(problem) {
  const place = problem.line === null ? '' : `${problem.line}:${problem.column}: `;
  return { place, severity: severityWord(problem), message: problem.message };
}

function problemEntry(tag, problem) {
  const entry = element(tag, severityWord(problem));
  const { place, severity, message } = problemLine(problem);
  entry.append(place, element('span', 'severity', severity), ': ');
  appendText(entry, message);
  return entry;
}

// ---- The file, its lines rendered only where they are in view ------------

const view = {
  index: null,
  firstLineOffset: 0, // bytes of line 1 before its first column
  notes: [], // the problems by their row: { problem, line, row, rows }
  noteRows: 0, // the rows that all notes take
  width: 0, // the viewer's, which the notes were wrapped to
  current: -1, // the note that the list last jumped to
  pinned: null, // { row, scrollTop }: the first row set by a jump or a key
};

// Each problem's note goes under its line (a problem of the whole file, above
// line 1), in rows that layOutNotes counts.
function sortNotes(problems, lineCount) {
  return problems
    .map((problem, order) => ({ problem, order, line: Math.min(problem.line ?? 0, lineCount), row: 0, rows: 1 }))
    .sort((a, b) => a.line - b.line || a.order - b.order);
}

// The text of 1-based line `line`; none for line 0, above the file.
function lineText(line) {
  return line === 0 ? new Uint8Array(0) : lineAt(view.index.bytes, lineStart(view.index, line)).text;
}

// A note's message wraps at the viewer's width: each note takes the rows
// that it wraps to there, drawn at the width, and starts after its line and
// the notes before it.
function layOutNotes(viewer) {
  view.width = viewer.clientWidth;
  viewer.style.setProperty('--viewer-width', `${view.width}px`);
  const measure = element('div', 'measure');
  const drawn = view.notes.map((note, i) => noteRow(i, lineText(note.line)));
  for (const row of drawn) row.style.height = 'auto';
  measure.append(...drawn);
  viewer.append(measure);
  let rowsBefore = 0;
  view.notes.forEach((note, i) => {
    note.rows = Math.max(1, Math.round(drawn[i].getBoundingClientRect().height / ROW_HEIGHT));
    note.row = note.line + rowsBefore;
    rowsBefore += note.rows;
  });
  measure.remove();
  view.noteRows = rowsBefore;
  view.pinned = null;
}

// How many rows the first `count` notes take.
function noteRowsBefore(count) {
  const last = view.notes[count - 1];
  return last ? last.row + last.rows - last.line : 0;
}

function rowCount() {
  return view.index.count + view.noteRows;
}

// How many notes come before `row`.
function notesBefore(row) {
  let low = 0;
  let high = view.notes.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (view.notes[middle].row < row) low = middle + 1;
    else high = middle;
  }
  return low;
}

function rowsInView(viewer) {
  return Math.max(1, Math.floor(viewer.clientHeight / ROW_HEIGHT));
}

function lastFirstRow(viewer) {
  return Math.max(0, rowCount() - rowsInView(viewer));
}

// A file too tall to scroll row by row is scrolled in proportion.
function scrollTopOf(viewer, row) {
  const scrollRange = viewer.scrollHeight - viewer.clientHeight;
  const last = lastFirstRow(viewer);
  if (rowCount() * ROW_HEIGHT <= TALLEST_SCROLL || last === 0) return row * ROW_HEIGHT;
  return Math.round((row / last) * scrollRange);
}

function firstRowAt(viewer) {
  if (view.pinned && Math.abs(viewer.scrollTop - view.pinned.scrollTop) <= 1) return view.pinned.row;
  view.pinned = null;
  const scrollRange = viewer.scrollHeight - viewer.clientHeight;
  if (rowCount() * ROW_HEIGHT <= TALLEST_SCROLL || scrollRange <= 0) {
    return Math.min(Math.floor(viewer.scrollTop / ROW_HEIGHT), lastFirstRow(viewer));
  }
  return Math.round((viewer.scrollTop / scrollRange) * lastFirstRow(viewer));
}

function showRow(viewer, row) {
  const first = Math.max(0, Math.min(row, lastFirstRow(viewer)));
  view.pinned = { row: first, scrollTop: scrollTopOf(viewer, first) };
  viewer.scrollTop = view.pinned.scrollTop;
  view.pinned.scrollTop = viewer.scrollTop; // as the browser rounded it
  renderRows();
}

function numberCell(text) {
  const cell = element('span', 'number', text);
  cell.style.width = `${String(view.index.count).length + 2}ch`;
  return cell;
}

// A field starts at its column and ends at the next blank.
function fieldEnd(text, from) {
  let end = from;
  while (end < text.length && ![32, 9, 11, 12, 13].includes(text[end])) end++;
  return end;
}

// Where a problem lies in its line's bytes, or null where its column is not
// shown: from its column to its end column (inclusive), or to the field's end
// where the report gives none.
function markRange(problem, text) {
  if (!(problem.column > 0)) return null;
  const offset = problem.line === 1 ? view.firstLineOffset : 0;
  const from = problem.column - 1 + offset;
  if (from > Math.min(text.length, LONGEST_SHOWN_LINE)) return null;
  const to = problem.end_column ? problem.end_column + offset : fieldEnd(text, from);
  return { from, to: Math.max(from, Math.min(to, text.length)) };
}

// `text` with each mark's bytes in a span of the marks' kinds; where marks
// overlap, the part they share has both kinds.
function appendMarked(cell, text, marks) {
  const pieces = shownPieces(text);
  const cuts = [...new Set([0, text.length, ...marks.flatMap((mark) => [mark.from, mark.to])])]
    .filter((cut) => cut <= text.length)
    .sort((a, b) => a - b);
  for (const [i, from] of cuts.entries()) {
    for (const mark of marks) {
      if (mark.from === from && mark.to === from) cell.append(element('span', `mark empty ${mark.kind}`));
    }
    const to = cuts[i + 1];
    if (to === undefined) break;
    const kinds = new Set(marks.filter((mark) => mark.from <= from && mark.to >= to).map((mark) => mark.kind));
    const part = kinds.size === 0 ? cell : element('span', `mark ${[...kinds].join(' ')}`);
    appendShown(part, text, pieces, from, to);
    if (part !== cell) cell.append(part);
  }
}

function lineRow(line, text, notes) {
  const row = element('div', 'row line');
  row.append(numberCell(String(line)));
  const shown = text.subarray(0, LONGEST_SHOWN_LINE);
  const marks = notes.flatMap((note) => {
    const range = markRange(note.problem, shown);
    return range ? [{ ...range, kind: severityWord(note.problem) }] : [];
  });
  const cell = element('span', 'text');
  appendMarked(cell, shown, marks);
  if (text.length > shown.length) {
    cell.append(element('span', 'cut', ` \u2026 ${text.length - shown.length} more bytes`));
  }
  row.append(cell);
  return row;
}

// The note under a line: a caret under the problem's column, then the problem.
function noteRow(noteIndex, text) {
  const { problem, rows } = view.notes[noteIndex];
  const row = element('div', `row note ${severityWord(problem)}`);
  if (noteIndex === view.current) row.classList.add('current');
  row.style.height = `${rows * ROW_HEIGHT}px`;
  row.append(numberCell(''));
  const cell = element('span', 'text');
  const where = element('span', 'where');
  const range = markRange(problem, text);
  if (range) {
    const pad = element('span', 'pad');
    pad.setAttribute('aria-hidden', 'true');
    appendShown(pad, text, shownPieces(text), 0, range.from);
    where.append(pad, element('span', 'caret', '^'), ' ');
  } else if (problem.column > 0) {
    where.append(`column ${problem.column}: `);
  }
  const message = element('span', 'message');
  message.append(element('span', 'severity', severityWord(problem)), ': ');
  appendText(message, problem.message);
  cell.append(where, message);
  row.append(cell);
  return row;
}

function renderRows() {
  const viewer = $('viewer');
  if (!view.index) return;
  if (viewer.clientWidth !== view.width) {
    layOutNotes(viewer);
    fitViewer(viewer);
  }
  const top = firstRowAt(viewer);
  const last = Math.min(rowCount(), top + rowsInView(viewer) + 1);
  const rows = [];
  let first = top;
  let noteIndex = notesBefore(first);
  // A note that the view's top cuts is drawn whole, from its first row.
  const cut = view.notes[noteIndex - 1];
  if (cut && cut.row + cut.rows > first) {
    first = cut.row;
    noteIndex--;
  }
  let line = first - noteRowsBefore(noteIndex) + 1;
  // Notes at the top of the view belong to the line above it.
  let start = lineStart(view.index, Math.max(1, line - 1));
  let current = line > 1 ? lineAt(view.index.bytes, start) : { text: new Uint8Array(0), next: 0 };
  if (line > 1) start = current.next;
  for (let row = first; row < last; row++) {
    const note = view.notes[noteIndex];
    if (note && note.row === row) {
      rows.push(noteRow(noteIndex, note.line === 0 ? new Uint8Array(0) : current.text));
      noteIndex++;
      row += note.rows - 1;
      continue;
    }
    current = lineAt(view.index.bytes, start);
    start = current.next;
    const lineNotes = [];
    for (let i = noteIndex; i < view.notes.length && view.notes[i].line === line; i++) lineNotes.push(view.notes[i]);
    rows.push(lineRow(line, current.text, lineNotes));
    line++;
  }
  const container = $('viewer-rows');
  container.replaceChildren(...rows);
  const at = rowCount() * ROW_HEIGHT <= TALLEST_SCROLL ? first * ROW_HEIGHT : viewer.scrollTop;
  container.style.transform = `translateY(${at}px)`;
}

// A short file's viewer is as tall as its rows, a scroll bar's room included.
function fitViewer(viewer) {
  const height = Math.min(rowCount() * ROW_HEIGHT, TALLEST_SCROLL);
  $('viewer-spacer').style.height = `${height}px`;
  viewer.style.height = `${height + 20}px`;
}

// The columns of line 1 count from after a byte order mark.
function firstLineOffset(bytes) {
  return bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
}

function showFile(bytes, problems) {
  view.index = indexLines(bytes);
  view.firstLineOffset = firstLineOffset(bytes);
  view.notes = sortNotes(problems, view.index.count);
  view.current = -1;
  const viewer = $('viewer');
  viewer.scrollTop = 0;
  // The notes' rows set the viewer's height, which can take or give room to
  // a scroll bar and change the width that they wrap at.
  layOutNotes(viewer);
  fitViewer(viewer);
  if (viewer.clientWidth !== view.width) {
    layOutNotes(viewer);
    fitViewer(viewer);
  }
  renderRows();
}

function scrollByKey(event) {
  const viewer = $('viewer');
  const page = rowsInView(viewer) - 1;
  const steps = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page };
  const first = firstRowAt(viewer);
  if (event.key in steps) showRow(viewer, first + steps[event.key]);
  else if (event.key === 'Home') showRow(viewer, 0);
  else if (event.key === 'End') showRow(viewer, lastFirstRow(viewer));
  else return;
  event.preventDefault();
}

// ---- The problems list ---------------------------------------------------

function jumpTo(noteIndex) {
  view.current = noteIndex;
  for (const button of $('problems').querySelectorAll('button')) {
    const chosen = Number(button.dataset.note) === noteIndex;
    button.setAttribute('aria-current', String(chosen));
    button.tabIndex = chosen ? 0 : -1;
  }
  showRow($('viewer'), view.notes[noteIndex].row - CONTEXT_ROWS);
}

function listProblems(problems) {
  const list = $('problems');
  const noteOf = new Map(view.notes.map((note, i) => [note.problem, i]));
  list.replaceChildren(...problems.map((problem, i) => {
    const item = element('li');
    const button = problemEntry('button', problem);
    button.type = 'button';
    button.dataset.note = String(noteOf.get(problem));
    button.tabIndex = i === 0 ? 0 : -1;
    item.append(button);
    return item;
  }));
  $('no-problems').hidden = problems.length > 0;
}

function moveInList(event) {
  const buttons = [...$('problems').querySelectorAll('button')];
  const at = buttons.indexOf(document.activeElement);
  const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: buttons.length - 1 }[event.key];
  if (at === -1 || to === undefined) return;
  event.preventDefault();
  const button = buttons[Math.max(0, Math.min(to, buttons.length - 1))];
  button.focus();
  jumpTo(Number(button.dataset.note));
}

// ---- The chart -----------------------------------------------------------

const SVG = 'http://www.w3.org/2000/svg';

function svgElement(tag, attributes, text) {
  const node = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
  if (text !== undefined) node.textContent = text;
  return node;
}

// One bar per interval, the tallest for the largest count, each with its
// count written above it and its interval number below.
function drawChart(counts) {
  const width = 600;
  const height = 240;
  const top = 24;
  const bottom = 40;
  const slot = width / counts.length;
  const tallest = height - top - bottom;
  const largest = Math.max(...counts);
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img', 'aria-labelledby': 'chart-title' });
  svg.append(svgElement('title', { id: 'chart-title' },
    'Grades by interval: ' + counts.map((count, interval) => `interval ${interval}, ${count}`).join('; ')));
  counts.forEach((count, interval) => {
    const barHeight = largest === 0 ? 0 : Math.round((count / largest) * tallest);
    const x = interval * slot + slot * 0.15;
    const y = height - bottom - barHeight;
    const group = svgElement('g', { class: 'interval', 'data-interval': interval, 'data-count': count });
    group.append(
      svgElement('rect', { class: 'bar', x, y, width: slot * 0.7, height: barHeight }),
      svgElement('text', { class: 'count', x: x + slot * 0.35, y: y - 6, 'text-anchor': 'middle' }, String(count)),
      svgElement('text', { class: 'label', x: x + slot * 0.35, y: height - bottom + 18, 'text-anchor': 'middle' },
        String(interval)));
    svg.append(group);
  });
  svg.append(
    svgElement('line', { class: 'axis', x1: 0, x2: width, y1: height - bottom, y2: height - bottom }),
    svgElement('text', { x: width / 2, y: height - 4, 'text-anchor': 'middle' }, 'interval'));
  $('chart').replaceChildren(svg);
}

// ---- The whole report ----------------------------------------------------

const downloads = [];

function offerDownload(link, bytes, fileName, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  downloads.push(url);
  link.href = url;
  link.download = fileName;
}

// The name that `gradecheck --fix` gives the fixed list.
function fixedName(name) {
  return `${name}.fixed`;
}

function showFix(name, bytes, fixed, fixedCheck, changes) {
  const section = $('fix');
  section.hidden = sameBytes(fixed, bytes);
  if (section.hidden) return;
  offerDownload($('download-fixed'), fixed, fixedName(name), 'text/plain');
  $('fixed-change-list').textContent = changes;
  const { report } = fixedCheck;
  $('fixed-status').textContent = report.errors + report.warnings === 0
    ? 'The fixed list has no problem left.'
    : 'What stays to fix by hand, in the fixed list:';
  $('fixed-summary').textContent = fixedCheck.summary;
  $('by-hand').replaceChildren(...report.problems.map((problem) => {
    const item = element('li');
    item.append(problemEntry('div', problem));
    item.firstChild.classList.add('entry');
    return item;
  }));
}

function showReport(name, bytes, checked, fixed, fixedCheck, changes) {
  for (const url of downloads.splice(0)) URL.revokeObjectURL(url);
  const { report } = checked;
  $('report').hidden = false;
  $('file-name').textContent = name;
  $('summary').textContent = checked.summary;
  offerDownload($('download-json'), checked.json, `${name}.json`, 'application/json');
  showFix(name, bytes, fixed, fixedCheck, changes);
  showFile(bytes, report.problems);
  listProblems(report.problems);
  $('chart-section').hidden = report.average === null;
  drawChart(report.intervals);
}

function setStatus(text) {
  $('status').textContent = text;
}

// Lets the browser show the status before a long check.
function nextPaint() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

let latestCheck = 0;

// Checks `file` and shows its report, unless another file came after it.
async function checkFile(file) {
  const ticket = ++latestCheck;
  const isLatest = () => ticket === latestCheck;
  setStatus(`Reading ${file.name}\u2026`);
  $('report').setAttribute('aria-busy', 'true');
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (!isLatest()) return;
    setStatus(`Checking ${file.name}\u2026`);
    await nextPaint();
    const module = await checker();
    if (!isLatest()) return;
    shownBy = module;
    const checked = check(module, file.name, bytes);
    const fixed = fixedList(module, bytes);
    const fixes = fixed && !sameBytes(fixed, bytes);
    const fixedCheck = fixes ? check(module, fixedName(file.name), fixed) : null;
    const changes = fixes ? fixChanges(module, bytes) : '';
    showReport(file.name, bytes, checked, fixed, fixedCheck, changes);
    setStatus('');
  } catch (error) {
    checkerLoading = null; // a checker that ran out of memory cannot go on
    if (!isLatest()) return;
    // Nor can it show the text of the report before.
    $('report').hidden = true;
    view.index = null;
    setStatus(`${file.name} could not be checked here: ${error.message ?? error}`);
  } finally {
    if (isLatest()) $('report').setAttribute('aria-busy', 'false');
  }
}

function takeFirstFile(files) {
  if (files && files.length > 0) checkFile(files[0]);
}

function listen() {
  const zone = $('drop-zone');
  $('file-input').addEventListener('change', (event) => {
    takeFirstFile(event.target.files);
    event.target.value = ''; // so that choosing the same file again, changed, checks it again
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) zone.classList.remove('dragging');
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('dragging');
    takeFirstFile(event.dataTransfer?.files);
  });
  const viewer = $('viewer');
  viewer.addEventListener('scroll', () => requestAnimationFrame(renderRows));
  viewer.addEventListener('keydown', scrollByKey);
  $('problems').addEventListener('keydown', moveInList);
  $('problems').addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (button) jumpTo(Number(button.dataset.note));
  });
  window.addEventListener('resize', () => requestAnimationFrame(renderRows));
}

listen();
