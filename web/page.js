// gradecheck's page: the flow from a chosen file to its report. The file is
// checked in a worker with gradecheck's own code (worker-source.js), so that
// the page answers meanwhile; nothing leaves the browser. Text from the file
// only ever reaches the page as text nodes.
'use strict';

// The largest file the page checks: the checker holds it and its fixed list
// in at most 2 GB of memory, beside what the browser holds of it.
const LARGEST_FILE = 500e6; // bytes
const PROGRESS_AFTER = 250; // ms of checking before the progress bar shows

// ---- The worker ------------------------------------------------------------

let worker = null;
const waiting = new Map(); // ticket -> { resolve, reject }

function startWorker() {
  const source = URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' }));
  worker = new Worker(source);
  URL.revokeObjectURL(source);
  worker.onmessage = ({ data }) => {
    const pending = waiting.get(data.ticket);
    waiting.delete(data.ticket);
    if (data.error) {
      // A checker that failed cannot be trusted with the next file.
      stopWorker();
      pending?.reject(data.error);
    } else {
      pending?.resolve(data);
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    stopWorker();
    for (const pending of waiting.values()) pending.reject({ outOfMemory: false, message: event.message });
    waiting.clear();
  };
}

function stopWorker() {
  worker?.terminate();
  worker = null;
}

// Checks `buffer` in the worker; gives back the buffer and what was found.
function checkInWorker(ticket, name, buffer) {
  if (!worker) startWorker();
  return new Promise((resolve, reject) => {
    waiting.set(ticket, { resolve, reject });
    worker.postMessage({ ticket, name, buffer }, [buffer]);
  });
}

// ---- What the page says -------------------------------------------------------

function counted(count, thing) {
  return `${count} ${thing}${count === 1 ? '' : 's'}`;
}

function megabytes(bytes) {
  return `${Math.round(bytes / 1e6)} MB`;
}

function isNotText(report) {
  return report.problems.some((problem) => problem.code === 'not-text');
}

// The summary of a report, in the page's words, from its numbers.
function summaryLines(report, size) {
  if (isNotText(report)) return ['This is not a text file, so it cannot be a list of grades.'];
  if (size === 0) return ['The file is empty: it holds no list.'];
  const lines = [];
  let tally = `${counted(report.errors, 'error')} and ${counted(report.warnings, 'warning')}`;
  if (report.repeats > 0) tally += `; the same faults again on ${counted(report.repeats, 'more line')}`;
  lines.push(`${tally}.`);
  if (report.more_problems > 0) {
    lines.push(`Only the first ${counted(report.problems.length, 'problem')} are listed here: `
      + `${report.more_problems} more are counted but not listed.`);
  }
  if (report.average === null) {
    lines.push('With these errors the list is read as empty: no grade counts until they are fixed.');
  } else if (report.records === 0) {
    lines.push('The file holds no grades.');
  } else {
    if (report.errors > 0) lines.push('The errors are all in records past those that are read.');
    const of = report.records > report.grades ? ` of ${report.records} records` : '';
    lines.push(`${counted(report.grades, 'grade')} read${of}, average ${report.average}.`);
  }
  return lines;
}

function showLines(container, lines) {
  container.replaceChildren(...lines.map((line) => element('p', '', line)));
}

function setStatus(text) {
  $('status').textContent = text;
}

// ---- The report ----------------------------------------------------------------

const downloads = [];

function offerDownload(link, bytes, fileName, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  downloads.push(url);
  link.href = url;
  link.download = fileName;
}

function showFix(fix, fileProblems) {
  const section = $('fix');
  section.hidden = fix === null;
  if (!fix) return;
  const { report } = fix;
  offerDownload($('download-fixed'), fix.bytes, report.file, 'text/csv');
  $('fixed-change-list').textContent = fix.changes;
  $('fixed-name').textContent = `It is saved as ${report.file}, which a spreadsheet opens as well.`;
  const left = report.errors + report.warnings;
  $('fixed-status').textContent = left === 0
    ? 'The fixed list has no problem left.'
    : 'What stays to fix by hand, at its place in the file below:';
  showLines($('fixed-summary'), left === 0 ? [] : summaryLines(report, fix.bytes.length));
  listByHand(report.problems, fix.byHand, fileProblems);
}

function showReport(name, bytes, checked) {
  for (const url of downloads.splice(0)) URL.revokeObjectURL(url);
  const { report } = checked;
  const notText = isNotText(report);
  $('example').hidden = true;
  $('report').hidden = false;
  $('file-name').replaceChildren();
  appendText($('file-name'), name);
  const summary = summaryLines(report, bytes.length);
  showLines($('summary'), summary);
  offerDownload($('download-json'), checked.document, `${name}.json`, 'application/json');
  // A file that is no text is not shown: its bytes mean nothing as lines.
  $('file-section').hidden = notText;
  if (notText) clearFile();
  else showFile(checked.text ?? bytes, report.problems, checked.marks);
  // The lists point into the file's notes.
  listProblems(report.problems);
  showFix(notText ? null : checked.fix, report.problems);
  $('chart-section').hidden = notText || report.average === null || report.grades === 0;
  drawChart(report.intervals);
  return summary;
}

// ---- From a file to its report ---------------------------------------------------

let displayLoading = null;
let latestCheck = 0;

function displayReady() {
  displayLoading ??= createGradecheck().then((module) => { displayChecker = module; });
  return displayLoading;
}

function refuse(file) {
  $('report').hidden = true; // a report shown before is of another file
  clearFile();
  // A size just past the limit rounds to the limit's megabytes: both are then given in bytes.
  const [size, limit] = megabytes(file.size) === megabytes(LARGEST_FILE)
    ? [file.size, LARGEST_FILE].map((bytes) => `${bytes.toLocaleString('en')} bytes`)
    : [megabytes(file.size), megabytes(LARGEST_FILE)];
  setStatus(`${file.name} is ${size}, larger than this page can check (${limit}). `
    + 'The command line program gradecheck checks files of any size.');
}

function failed(file, error) {
  $('report').hidden = true;
  clearFile();
  setStatus(error.outOfMemory
    ? `This browser has not enough memory to check ${file.name}. The command line program gradecheck checks it.`
    : `${file.name} could not be checked here: ${error.message ?? error}`);
}

// Checks `file` and shows its report, unless another file came after it.
async function checkFile(file, others) {
  const ticket = ++latestCheck;
  const isLatest = () => ticket === latestCheck;
  const also = others > 0 ? ` The page checks one file at a time: ${counted(others, 'other file')} dropped `
    + `with it ${others === 1 ? 'was' : 'were'} left; drop or choose each one in turn.` : '';
  if (file.size > LARGEST_FILE) {
    refuse(file);
    return;
  }
  setStatus(`Checking ${file.name}\u2026`);
  const progress = $('progress');
  const showProgress = setTimeout(() => { if (isLatest()) progress.hidden = false; }, PROGRESS_AFTER);
  $('report').setAttribute('aria-busy', 'true');
  try {
    const buffer = await file.arrayBuffer();
    if (!isLatest()) return;
    const [answer] = await Promise.all([checkInWorker(ticket, file.name, buffer), displayReady()]);
    if (!isLatest()) return;
    const summary = showReport(file.name, new Uint8Array(answer.buffer), answer.checked);
    setStatus(`Checked ${file.name}: ${summary.join(' ')}${also}`);
  } catch (error) {
    if (isLatest()) failed(file, error);
  } finally {
    if (isLatest()) {
      clearTimeout(showProgress);
      progress.hidden = true;
      $('report').setAttribute('aria-busy', 'false');
    }
  }
}

function takeFiles(files) {
  if (files && files.length > 0) checkFile(files[0], files.length - 1);
}

function listen() {
  $('size-limit').textContent = `Files up to ${megabytes(LARGEST_FILE)} (${LARGEST_FILE.toLocaleString('en')} bytes).`;
  const zone = $('drop-zone');
  $('file-input').addEventListener('change', (event) => {
    takeFiles(event.target.files);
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
    takeFiles(event.dataTransfer?.files);
  });
  listenToView();
  listenToLists();
  displayReady();
}

listen();
