// The file view: the file's lines with numbers, each problem's marks in them
// and its note under its line (a caret under its column, then its message),
// drawn only where they are in view, so that a file of any length scrolls.
// Where the marks go comes from the checker; how the text is shown too.
'use strict';

const ROW_HEIGHT = 20; // px, as --row in page.css
const TALLEST_SCROLL = 8e6; // px; browsers cap an element's height near 17 million
const LINES_PER_MARK = 256; // a line's start is kept for one line in this many
const LONGEST_SHOWN_LINE = 4096; // bytes of a line that are shown; the rest is cut
const CONTEXT_ROWS = 3; // rows shown above a problem that is chosen
const LINE_FEED = 10;

const pageDecoder = new TextDecoder('utf-8', { ignoreBOM: true });
const pageEncoder = new TextEncoder();
const $ = (id) => document.getElementById(id);

let displayChecker = null; // the checker that shows text on the page

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function severityWord(problem) {
  return problem.severity === 'error' ? 'error' : 'warning';
}

// ---- Text into the page, as text, as gradecheck shows it -------------------

// Appends bytes from..to of `bytes`, split into `pieces`, to `parent`: each
// escaped piece that starts there as a token.
function appendShown(parent, bytes, pieces, from, to) {
  for (const piece of pieces) {
    if (piece.to <= from || piece.from >= to) continue;
    if (piece.text === null) {
      parent.append(pageDecoder.decode(bytes.subarray(Math.max(from, piece.from), Math.min(to, piece.to))));
    } else if (piece.from >= from) {
      const token = element('span', 'invisible', piece.text);
      token.title = piece.text.startsWith('<U+') ? piece.text.slice(1, -1) : `the byte 0x${piece.text.slice(1, -1)}`;
      parent.append(token);
    }
  }
}

// Appends `text` (the checker's, or a file's name) to `parent` as gradecheck shows it.
function appendText(parent, text) {
  const bytes = pageEncoder.encode(text);
  appendShown(parent, bytes, shownPieces(displayChecker, bytes, false), 0, bytes.length);
}

// `text` as gradecheck shows it, in one string: what would not be seen escaped, as <U+200B>.
function shownText(text) {
  const bytes = pageEncoder.encode(text);
  return shownPieces(displayChecker, bytes, false)
    .map((piece) => piece.text ?? pageDecoder.decode(bytes.subarray(piece.from, piece.to)))
    .join('');
}

// ---- Lines of the file -----------------------------------------------------

// Where lines start: every LINES_PER_MARK-th line's start is kept, so that a
// line is found from the mark before it; lines end at a line feed.
function indexLines(bytes) {
  const marks = [0];
  let lines = 1;
  for (let next = bytes.indexOf(LINE_FEED); next !== -1; next = bytes.indexOf(LINE_FEED, next + 1)) {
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
  for (let at = mark * LINES_PER_MARK + 1; at < line; at++) start = index.bytes.indexOf(LINE_FEED, start) + 1;
  return start;
}

// The line's bytes from `start` to its line feed, and where the next starts.
function lineAt(bytes, start) {
  let end = bytes.indexOf(LINE_FEED, start);
  if (end === -1) end = bytes.length;
  return { text: bytes.subarray(start, end), next: end + 1 };
}

// ---- The view's state --------------------------------------------------------

const view = {
  index: null,
  marks: new Map(), // line -> [{ from, to, kind }]: every mark on it, from the checker
  notes: [], // the problems by their row: { problem, mark, line, row, rows }
  noteRows: 0, // the rows that all notes take
  width: 0, // the viewer's, which the notes were wrapped to
  current: -1, // the note last chosen
  currentLine: 0, // or the line, for a problem left by the fix without one
  pinned: null, // { row, scrollTop }: the first row set by a jump or a key
};

// Each problem's note goes under its line (a problem of the whole file, above
// line 1), in rows that layOutNotes counts. Its caret goes under its first mark.
function sortNotes(problems, marks, lineCount) {
  return problems
    .map((problem, order) => ({
      problem, order, mark: marks[order][0] ?? null, line: Math.min(problem.line ?? 0, lineCount), row: 0, rows: 1,
    }))
    .sort((a, b) => a.line - b.line || a.order - b.order);
}

function marksByLine(problems, marks) {
  const byLine = new Map();
  problems.forEach((problem, i) => {
    for (const mark of marks[i]) {
      if (!byLine.has(mark.line)) byLine.set(mark.line, []);
      byLine.get(mark.line).push({ from: mark.from, to: mark.to, kind: severityWord(problem) });
    }
  });
  return byLine;
}

// The text of 1-based line `line`; none for line 0, above the file.
function lineText(line) {
  return line === 0 ? new Uint8Array(0) : lineAt(view.index.bytes, lineStart(view.index, line)).text;
}

// A note's message wraps at the viewer's width: each note takes the rows
// that it wraps to there, and starts after its line and the notes before it.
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

// The row that line `line` is drawn on.
function rowOfLine(line) {
  let low = 0;
  let high = view.notes.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (view.notes[middle].line < line) low = middle + 1;
    else high = middle;
  }
  return line - 1 + noteRowsBefore(low);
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

// ---- Rows ----------------------------------------------------------------------

function numberCell(text) {
  const cell = element('span', 'number', text);
  cell.style.width = `${String(view.index.count).length + 2}ch`;
  return cell;
}

// `text` with each mark's bytes in a span of the marks' kinds; where marks
// overlap, the part they share has both kinds.
function appendMarked(cell, text, pieces, marks) {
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

function lineRow(line, text) {
  const row = element('div', 'row line');
  if (line === view.currentLine) row.classList.add('current');
  row.dataset.line = String(line);
  row.append(numberCell(String(line)));
  const shown = text.subarray(0, LONGEST_SHOWN_LINE);
  const cell = element('span', 'text');
  appendMarked(cell, shown, shownPieces(displayChecker, shown, shown.length === text.length), view.marks.get(line) ?? []);
  if (text.length > shown.length) {
    cell.append(element('span', 'cut', ` \u2026 ${text.length - shown.length} more bytes`));
  }
  row.append(cell);
  return row;
}

// The note under a line: a row with a caret under the problem's first mark,
// then its message, which stays in view as the file scrolls sideways.
function noteRow(noteIndex, text) {
  const { problem, mark, rows } = view.notes[noteIndex];
  const row = element('div', `row note ${severityWord(problem)}`);
  if (noteIndex === view.current) row.classList.add('current');
  row.style.height = `${rows * ROW_HEIGHT}px`;
  const shown = mark && mark.from <= LONGEST_SHOWN_LINE;
  if (shown) {
    const caretLine = element('div', 'where');
    const pad = element('span', 'pad');
    pad.setAttribute('aria-hidden', 'true');
    const bytes = text.subarray(0, LONGEST_SHOWN_LINE);
    appendShown(pad, bytes, shownPieces(displayChecker, bytes, bytes.length === text.length), 0, mark.from);
    caretLine.append(numberCell(''), pad, element('span', 'caret', '^'));
    row.append(caretLine);
  }
  const message = element('div', 'message');
  if (!shown && problem.column > 0) message.append(`column ${problem.column}: `);
  message.append(element('span', 'severity', severityWord(problem)), ': ');
  const words = element('span', 'words');
  appendText(words, problem.message);
  message.append(words);
  row.append(message);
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
    rows.push(lineRow(line, current.text));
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

// Shows `bytes`, the problems of their report, and where the checker put
// each problem's marks.
function showFile(bytes, problems, marks) {
  view.index = indexLines(bytes);
  view.marks = marksByLine(problems, marks);
  view.notes = sortNotes(problems, marks, view.index.count);
  view.current = -1;
  view.currentLine = 0;
  const viewer = $('viewer');
  viewer.scrollTop = 0;
  viewer.scrollLeft = 0;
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

function clearFile() {
  view.index = null;
  $('viewer-rows').replaceChildren();
}

// Scrolls the viewer sideways so that `target` (an element drawn in it) is
// in view, with room before it, and the page so that the viewer is.
function bringIntoView(viewer, target) {
  if (target) {
    const frame = viewer.getBoundingClientRect();
    const left = target.getBoundingClientRect().left - frame.left - viewer.clientLeft + viewer.scrollLeft;
    const right = left + target.getBoundingClientRect().width;
    if (left < viewer.scrollLeft + ROW_HEIGHT * 3 || right > viewer.scrollLeft + viewer.clientWidth - ROW_HEIGHT) {
      viewer.scrollLeft = Math.max(0, left - viewer.clientWidth / 3);
    }
  }
  viewer.scrollIntoView({ block: 'nearest', inline: 'nearest' });
}

// Shows note `noteIndex` whole, under its line and a few rows before that,
// its caret in view.
function showNote(noteIndex) {
  view.current = noteIndex;
  view.currentLine = 0;
  const viewer = $('viewer');
  const note = view.notes[noteIndex];
  const lineRow = note.line === 0 ? note.row : rowOfLine(note.line);
  showRow(viewer, Math.min(lineRow, Math.max(lineRow - CONTEXT_ROWS, note.row + note.rows - rowsInView(viewer))));
  bringIntoView(viewer, viewer.querySelector('.note.current .caret'));
}

// Shows line `line` a few rows down, its first mark in view.
function showLine(line) {
  view.current = -1;
  view.currentLine = line;
  const viewer = $('viewer');
  showRow(viewer, rowOfLine(line) - CONTEXT_ROWS);
  const row = viewer.querySelector(`.line[data-line="${line}"]`);
  bringIntoView(viewer, row?.querySelector('.mark') ?? null);
}

function noteOfProblem(problem) {
  return view.notes.findIndex((note) => note.problem === problem);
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

function listenToView() {
  const viewer = $('viewer');
  viewer.addEventListener('scroll', () => requestAnimationFrame(renderRows));
  viewer.addEventListener('keydown', scrollByKey);
  window.addEventListener('resize', () => requestAnimationFrame(renderRows));
}
