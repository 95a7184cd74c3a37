// The page in headless Chromium: list files dropped on it, and what it shows
// compared with what the native gradecheck writes for the same files.
//
// GRADES_SITE: the built page's folder; GRADES_GRADECHECK: a native
// gradecheck; GRADES_CHROMIUM: the browser (default /usr/bin/chromium);
// GRADES_SCREENSHOT: where to write the README's screenshot, if anywhere (a
// path from the repository's root; the phone's goes beside it, NAME-phone.png);
// GRADES_MEASURE=1: also time 30 MB and 100 MB lists from choosing to report,
// and print the times (bench/README.md has them).

import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import axe from 'axe-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.resolve(here, '../..');
const site = required('GRADES_SITE');
const gradecheck = required('GRADES_GRADECHECK');
const chromium = process.env.GRADES_CHROMIUM || '/usr/bin/chromium';

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run this test through ctest --preset wasm`);
  if (!fs.existsSync(value)) throw new Error(`${name}: ${value} does not exist (build it first)`);
  return value;
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'gradecheck-web-'));
const downloads = path.join(scratch, 'downloads');
fs.mkdirSync(downloads);

// ---- Fixtures ----------------------------------------------------------------

function records(count, first = 1000000) {
  return Array.from({ length: count }, (_, i) => `${first + i} ${(1 + (i % 90) / 10).toFixed(1)}\n`).join('');
}

// Writes a list of about `size` bytes, without a problem past its 1000th record.
function writeRecords(file, size) {
  const chunkLines = 100000;
  const out = fs.openSync(file, 'w');
  for (let chunk = 0; chunk * chunkLines * 12 < size; chunk++) {
    fs.writeSync(out, records(chunkLines, 1000000 + chunk * chunkLines));
  }
  fs.closeSync(out);
}

// Each fixture is written into the scratch folder, where gradecheck reads it
// under the same bare name that the page is given.
const fixtures = {
  'good.dat': fs.readFileSync(path.join(repository, 'examples/fixed.dat')),
  'export.csv': fs.readFileSync(path.join(repository, 'examples/export.csv')),
  'spreadsheet.csv': fs.readFileSync(path.join(here, 'fixtures/spreadsheet.csv')),
  'missing_score.dat': fs.readFileSync(path.join(here, 'fixtures/missing_score.dat')),
  // Carets under fields after tabs and letters of several bytes.
  'tabs_utf8.dat': fs.readFileSync(path.join(here, 'fixtures/tabs_utf8.dat')),
  'records_1200.dat': Buffer.from(records(1200)),
  // More problems than a report keeps, and the field marked at column 9.
  'many_errors.dat': Buffer.from(Array.from({ length: 130 }, (_, i) => `${1000000 + i} 10.5\n`).join('')),
  // Excel's "Unicode Text": UTF-16 with its byte order mark, FF FE.
  'unicode_text.txt': Buffer.from('\ufeffStudentnummer\tCijfer\r\n1034512\t6,5\r\n', 'utf16le'),
  // What a terminal would not show: a byte order mark, blanks and marks of no
  // width, controls, bytes that are no UTF-8, beside tabs and letters.
  // Line 2's columns count after its byte order mark: "55" is marked, not "77".
  'bom_line2.dat': Buffer.from('1034512 6.5\n\ufeff1045877 55\n'),
  // A name that the report shows escaped still has its summary.
  'o\u200bk.dat': Buffer.from('1034512 6.5\n1045877 7.0\n'),
  // A mark far right on a long line, out of a phone's view until chosen.
  'long_line.dat': Buffer.from('1034512 6.5\n1045877 3.0   1052209 4.8   1061133 5.5   1067420 7.5   1071195 80\n'),
  'invisible.dat': Buffer.concat([
    Buffer.from('\ufeff1034512\u00a06,5\n1045877\t7\u00ad5\u200b\n\t\u00e91052209\u0085 x\n'),
    Buffer.from([0x31, 0x30, 0xff, 0x01, 0x09, 0x37, 0x2e, 0x35, 0x1b, 0x0a]),
  ]),
};
for (const [name, bytes] of Object.entries(fixtures)) fs.writeFileSync(path.join(scratch, name), bytes);

function native(...args) {
  const run = spawnSync(gradecheck, args, { cwd: scratch, maxBuffer: 1 << 26 });
  assert.ok(run.status === 0 || run.status === 1, `gradecheck ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
}


// The list that `gradecheck --fix` writes for a fixture, and what it says it
// changed there: the words after "NAME: wrote NAME.fixed: ".
function nativeFixed(name) {
  const folder = fs.mkdtempSync(path.join(scratch, 'fix-'));
  fs.writeFileSync(path.join(folder, name), fixtures[name]);
  const run = spawnSync(gradecheck, ['--fix', name], { cwd: folder });
  assert.ok(run.status === 0 || run.status === 1, `gradecheck --fix ${name}: ${run.stderr}`);
  const said = `${name}: wrote ${name}.fixed: `;
  const line = run.stdout.toString().split('\n').find((printed) => printed.startsWith(said));
  // The lines it removed, all at the top: a header row, a separator line.
  const json = fs.mkdtempSync(path.join(scratch, 'fix-'));
  fs.writeFileSync(path.join(json, name), fixtures[name]);
  const report = JSON.parse(spawnSync(gradecheck, ['--fix', '--json', name], { cwd: json }).stdout.toString()).files[0];
  const removed = (report.changes ?? []).filter((change) => ['header-row', 'separator-line'].includes(change.code))
    .reduce((sum, change) => sum + change.count, 0);
  return { bytes: fs.readFileSync(path.join(folder, `${name}.fixed`)), changes: line?.slice(said.length), removed };
}

function nativeReport(name) {
  return JSON.parse(native('--json', name).toString()).files[0];
}

function counted(count, thing) {
  return `${count} ${thing}${count === 1 ? '' : 's'}`;
}

// The numbers a summary must say, in the page's words, from gradecheck's report.
function summaryNumbers(report) {
  const numbers = [`${counted(report.errors, 'error')} and ${counted(report.warnings, 'warning')}`];
  if (report.repeats > 0) numbers.push(counted(report.repeats, 'more line'));
  if (report.more_problems > 0) numbers.push(`${report.more_problems} more`);
  if (report.average !== null && report.records > 0) {
    numbers.push(`${counted(report.grades, 'grade')} read`, `average ${report.average}`);
  }
  return numbers;
}

function assertSaysNumbers(summary, report) {
  for (const number of summaryNumbers(report)) assert.ok(summary.includes(number), `"${number}" not in: ${summary}`);
}

// The name the page saves a fixed list under.
function fixedName(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? `${name.slice(0, dot)}-fixed${name.slice(dot)}` : `${name}-fixed.txt`;
}

// The source line under each problem of gradecheck's text output that has
// one, in the problems' order: { line, caret }, or null for none.
function nativeSourceLines(name) {
  const lines = native(name).toString().split('\n');
  const sources = [];
  lines.forEach((line, i) => {
    if (!line.startsWith(`${name}:`) || !/^:\d+:\d+: (error|warning): /.test(line.slice(name.length))) return;
    const source = /^ *\d+ \| (.*)$/.exec(lines[i + 1] ?? '');
    const caret = /^ *\| (.*)$/.exec(lines[i + 2] ?? '');
    sources.push(source && caret ? { line: source[1], caret: caret[1] } : null);
  });
  return sources;
}

// `text` with its tabs made blanks to the next multiple of 8 characters, as
// the command line shows a line.
function expandTabs(text) {
  let expanded = '';
  let column = 0;
  for (const character of text) {
    const shownAs = character === '\t' ? ' '.repeat(8 - (column % 8)) : character;
    expanded += shownAs;
    column += [...shownAs].length;
  }
  return expanded;
}

// ---- The server, the browser, the page ---------------------------------------

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };

function serve(folder) {
  const server = http.createServer((request, response) => {
    const file = path.join(folder, path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    const target = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
    if (request.method !== 'GET' || !target.startsWith(folder + path.sep) || !fs.existsSync(target)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(target)] ?? 'application/octet-stream' });
    fs.createReadStream(target).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server;
let browser;
let page;
let origin;
const outsideRequests = [];
const pageErrors = [];

async function openPage(url) {
  const opened = await browser.newPage();
  await opened.setViewport({ width: 1100, height: 900 });
  opened.on('request', (request) => {
    const { protocol, hostname } = new URL(request.url());
    if (!['data:', 'blob:', 'file:'].includes(protocol) && hostname !== '127.0.0.1') outsideRequests.push(request.url());
  });
  opened.on('pageerror', (error) => pageErrors.push(error.message));
  opened.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(message.text());
  });
  await opened.goto(url, { waitUntil: 'load' });
  return opened;
}

before(async () => {
  server = await serve(path.resolve(site));
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: chromium, headless: true, args, userDataDir: path.join(scratch, 'profile'),
  });
  page = await openPage(`${origin}/`);
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
  assert.deepEqual(outsideRequests, [], 'the page asked for something outside 127.0.0.1');
});

// Waits for the report on `name`, or for the page to say it could not check it.
async function waitForReport(onPage, name) {
  const outcome = await onPage.waitForFunction((expected) => {
    const status = document.getElementById('status').textContent;
    if (document.getElementById('report').getAttribute('aria-busy') !== 'false') return false;
    if (status.startsWith(`Checked ${expected}: `) && !document.getElementById('report').hidden) return 'shown';
    return /could not be checked|larger than|not enough memory/.test(status) && status;
  }, { timeout: 60000 }, name);
  assert.equal(await outcome.jsonValue(), 'shown');
}

async function drop(onPage, name, bytes = fixtures[name]) {
  await onPage.evaluate((fileName, base64) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName));
    const zone = document.getElementById('drop-zone');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      zone.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }
  }, name, Buffer.from(bytes).toString('base64'));
  await waitForReport(onPage, name);
}

// Clicks a download link and gives the name it suggests and the bytes saved.
async function download(onPage, selector) {
  const session = await browser.target().createCDPSession();
  const done = new Promise((resolve, reject) => {
    let suggested = null;
    session.on('Browser.downloadWillBegin', (event) => { suggested = event.suggestedFilename; });
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') {
        resolve({ name: suggested, bytes: fs.readFileSync(path.join(downloads, event.guid)) });
      }
      if (event.state === 'canceled') reject(new Error(`the download of ${selector} was canceled`));
    });
  });
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  await onPage.click(selector);
  const result = await done;
  await session.detach();
  return result;
}

function readPage(onPage) {
  return onPage.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    return {
      status: $('status').textContent,
      summary: [...$('summary').children].map((line) => line.textContent).join(' '),
      problems: [...document.querySelectorAll('#problems button')].map((button) => button.textContent),
      chartHidden: $('chart-section').hidden,
      fixHidden: $('fix').hidden,
      byHand: [...document.querySelectorAll('#by-hand li')].map((item) => item.textContent),
      fixedSummary: [...$('fixed-summary').children].map((line) => line.textContent).join(' '),
      fixedName: $('fixed-name').textContent,
      fixedChanges: $('fixed-changes').textContent,
      fixedChangeList: $('fixed-change-list').textContent,
      bars: [...document.querySelectorAll('#chart g.interval')].map((group) => ({
        interval: Number(group.dataset.interval),
        count: Number(group.dataset.count),
        text: group.querySelector('text.count').textContent,
        label: group.querySelector('text.label').textContent,
        height: Number(group.querySelector('rect').getAttribute('height')),
      })),
    };
  });
}

function problemText(problem) {
  const place = problem.line === null ? '' : `${problem.line}:${problem.column}: `;
  return `${place}${problem.severity}: ${problem.message}`;
}

// What the viewer shows once problem `index` of a list is chosen: the
// problem's line with its marks, and the note under it.
async function jumpAndRead(onPage, index, list = 'problems') {
  await onPage.click(`#${list} li:nth-child(${index + 1}) button`);
  return onPage.evaluate(() => {
    // The chosen problem's note, or for a line without one, the line.
    const note = document.querySelector('#viewer .note.current') ?? document.querySelector('#viewer .line.current');
    let line = note;
    while (line && !line.classList.contains('line')) line = line.previousElementSibling;
    const text = line?.querySelector('.text');
    const marks = text ? [...text.querySelectorAll('.mark')].map((mark) => {
      const before = document.createRange();
      before.setStart(text, 0);
      before.setEndBefore(mark);
      const kinds = ['error', 'warning'].filter((kind) => mark.classList.contains(kind));
      return { before: before.toString(), text: mark.textContent, kinds, left: mark.getBoundingClientRect().left };
    }) : [];
    const seen = note.getBoundingClientRect();
    const frame = document.getElementById('viewer').getBoundingClientRect();
    return {
      inView: seen.top >= frame.top && seen.bottom <= frame.bottom,
      note: note.querySelector('.message')?.textContent ?? null,
      line: text?.textContent ?? null,
      pad: note.querySelector('.pad')?.textContent ?? null,
      caretLeft: note.querySelector('.caret')?.getBoundingClientRect().left ?? null,
      lineNumber: line ? Number(line.querySelector('.number').textContent) : null,
      marks,
    };
  });
}

// ---- Tests ---------------------------------------------------------------------

describe('each fixture dropped on the page', () => {
  for (const name of Object.keys(fixtures)) {
    describe(name, () => {
      let expected;
      let seen;
      before(async () => {
        expected = JSON.parse(native('--json', name).toString()).files[0];
        await drop(page, name);
        seen = await readPage(page);
      });

      test('the JSON report is the one gradecheck --json writes', async () => {
        const saved = await download(page, '#download-json');
        // The browser makes an invisible character of a name to save under a '_'.
        assert.equal(saved.name, `${name}.json`.replace(/[^\x20-\x7e]/gu, '_'));
        assert.equal(saved.bytes.toString(), native('--json', name).toString());
      });

      test('the summary says the report\'s numbers, and is announced', () => {
        assertSaysNumbers(seen.summary, expected);
        assert.ok(seen.status.startsWith(`Checked ${name}: ${seen.summary}`), seen.status);
      });

      test('the problems are listed as gradecheck reports them', () => {
        assert.deepEqual(seen.problems, expected.problems.map(problemText));
      });

      test('each problem is marked at its line and column, its message beside it', async () => {
        const sources = nativeSourceLines(name);
        const placed = expected.problems.filter((problem) => problem.line !== null);
        assert.equal(sources.length, placed.length);
        for (const [index, problem] of expected.problems.entries()) {
          if (problem.line === null) continue;
          const view = await jumpAndRead(page, index);
          // The line shown as the command line shows it, up to the caret.
          const source = sources[placed.indexOf(problem)];
          assert.ok(source && !source.line.startsWith('...'), `no whole source line for ${problemText(problem)}`);
          assert.equal(expandTabs(view.line), source.line, `line ${problem.line}`);
          const before = [...source.line].slice(0, source.caret.indexOf('^')).join('');
          assert.equal(view.lineNumber, problem.line);
          assert.ok(view.inView, `${problemText(problem)} is out of view`);
          assert.ok(view.note.endsWith(`${problem.severity}: ${problem.message}`), view.note);
          assert.equal(expandTabs(view.pad), before, `the caret of ${problemText(problem)}`);
          const mark = view.marks.find((shownMark) => expandTabs(shownMark.before) === before);
          assert.ok(mark?.kinds.includes(problem.severity),
            `no ${problem.severity} mark at ${problem.line}:${problem.column}: ${JSON.stringify(view.marks)}`);
          assert.ok(Math.abs(mark.left - view.caretLeft) < 1, `the caret of ${problemText(problem)} is not under it`);
        }
      });

      test('the chart has a bar for each interval, as tall as its count', () => {
        assert.equal(seen.chartHidden, expected.average === null);
        assert.deepEqual(seen.bars.map((bar) => bar.count), expected.intervals);
        assert.deepEqual(seen.bars.map((bar) => bar.text), expected.intervals.map(String));
        assert.deepEqual(seen.bars.map((bar) => bar.label), expected.intervals.map((_, i) => String(i)));
        const largest = Math.max(...expected.intervals);
        const tallest = Math.max(...seen.bars.map((bar) => bar.height));
        for (const bar of seen.bars) {
          const height = largest === 0 ? 0 : (bar.count / largest) * tallest;
          assert.ok(Math.abs(bar.height - height) <= 1, `interval ${bar.interval}: ${bar.height} for ${bar.count}`);
        }
      });

      test('the fixed list is what gradecheck --fix writes, with what it changed', async () => {
        const { bytes: fixed, changes, removed } = nativeFixed(name);
        assert.equal(seen.fixHidden, fixed.equals(fixtures[name]));
        if (seen.fixHidden) return;
        const saved = await download(page, '#download-fixed');
        assert.equal(saved.name, fixedName(name));
        assert.ok(seen.fixedName.includes(fixedName(name)), seen.fixedName);
        assert.ok(saved.bytes.equals(fixed), 'the downloaded list differs from gradecheck --fix');
        assert.equal(seen.fixedChangeList, changes);
        assert.equal(seen.fixedChanges, `What it changes: ${changes}.`);
        fs.writeFileSync(path.join(scratch, fixedName(name)), fixed);
        const left = nativeReport(fixedName(name));
        if (left.problems.length > 0) assertSaysNumbers(seen.fixedSummary, left);
        // Each problem left is placed at the file's line that its line came
        // from: the fix removes lines at the top only, as many as it says.
        const placed = left.problems.map((problem) => {
          if (problem.line === null) return { text: problemText(problem), line: null };
          const line = problem.line + removed;
          const there = expected.problems.filter((other) => other.line === line);
          const same = there.find((other) => other.code === problem.code) ?? there[0];
          const place = same ? `${same.line}:${same.column}` : String(line);
          return { text: `${place}: ${problem.severity}: ${problem.message}`, line };
        });
        assert.deepEqual(seen.byHand, placed.map((entry) => entry.text));
        for (const [index, entry] of placed.entries()) {
          if (entry.line === null) continue;
          const view = await jumpAndRead(page, index, 'by-hand');
          assert.equal(view.lineNumber, entry.line, `by hand: ${entry.text}`);
        }
      });
    });
  }
});

describe('the page', () => {
  test('puts what the file holds into the page as text only', async () => {
    const name = '<img src=x onerror="window.injected=1">.dat';
    await drop(page, name, Buffer.from('<b>1034512</b> 6.5\n1045877 <script>window.injected=2</script>\n'));
    const found = await page.evaluate(() => ({
      injected: window.injected ?? null,
      elements: document.querySelectorAll('#report img, #report b, #report script').length,
      title: document.getElementById('file-name').textContent,
      firstLine: document.querySelector('#viewer .line .text').textContent,
    }));
    assert.deepEqual(found, { injected: null, elements: 0, title: name, firstLine: '<b>1034512</b> 6.5' });
  });

  test('is usable with the keyboard alone', async () => {
    await drop(page, 'many_errors.dat');
    await page.focus('#file-input');
    for (let i = 0; i < 10 && !(await page.evaluate(() => document.activeElement.matches('#problems button'))); i++) {
      await page.keyboard.press('Tab');
    }
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    const chosen = await page.evaluate(() => ({
      focused: document.activeElement.textContent,
      note: document.querySelector('#viewer .note.current .message').textContent,
    }));
    const third = JSON.parse(native('--json', 'many_errors.dat').toString()).files[0].problems[2];
    assert.equal(chosen.focused, problemText(third));
    assert.ok(chosen.note.endsWith(`error: ${third.message}`));

    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'viewer');
    const lineNumbers = () => page.evaluate(() =>
      [...document.querySelectorAll('#viewer .line .number')].map((cell) => Number(cell.textContent)));
    await page.keyboard.press('End');
    assert.equal((await lineNumbers()).at(-1), 130);
    await page.keyboard.press('Home');
    assert.equal((await lineNumbers())[0], 1);
    await page.keyboard.press('PageDown');
    assert.ok((await lineNumbers())[0] > 1);
  });

  test('checks a 100 MB list from the file button and shows its last line', async () => {
    const name = 'hundred_megabytes.dat';
    const file = path.join(scratch, name);
    const chunkLines = 100000;
    const chunks = Math.ceil(100e6 / ('1000000 7.5\n'.length * chunkLines));
    const out = fs.openSync(file, 'w');
    for (let chunk = 0; chunk < chunks; chunk++) fs.writeSync(out, records(chunkLines, 1000000 + chunk * chunkLines));
    fs.writeSync(out, '12 7.5\n');
    fs.closeSync(out);
    const lines = chunks * chunkLines + 1;
    const input = await page.$('#file-input');
    // A file dropped while the large one is read is the one shown.
    await input.uploadFile(file);
    await drop(page, 'good.dat');
    await new Promise((resolve) => setTimeout(resolve, 4000));
    assert.equal(await page.$eval('#file-name', (title) => title.textContent), 'good.dat');
    await input.uploadFile(file);
    await waitForReport(page, name);
    const seen = await readPage(page);
    assertSaysNumbers(seen.summary, nativeReport(name));
    assert.ok(seen.problems.length > 0 && seen.problems.length <= 100);
    assert.ok(seen.problems.at(-1).startsWith(`${lines}:1: error: `), seen.problems.at(-1));
    const view = await jumpAndRead(page, seen.problems.length - 1);
    assert.equal(view.lineNumber, lines);
    assert.ok(view.inView);
    assert.deepEqual(view.marks.map((mark) => mark.text), ['12']);
    // Too tall to scroll row by row, the file scrolls in proportion.
    const scrolled = (fraction) => page.evaluate(async (part) => {
      const viewer = document.getElementById('viewer');
      if (part !== null) viewer.scrollTop = part * (viewer.scrollHeight - viewer.clientHeight);
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      return {
        at: viewer.scrollTop / (viewer.scrollHeight - viewer.clientHeight),
        first: Number(viewer.querySelector('.line .number').textContent),
      };
    }, fraction);
    assert.ok((await scrolled(null)).at > 0.99, 'the scroll bar is not at the end');
    const capacity = await jumpAndRead(page, 0);
    const capacityAt = await scrolled(null);
    assert.ok(capacity.inView && capacityAt.at < 0.001, `not at the start: ${JSON.stringify([capacity, capacityAt])}`);
    const middle = await scrolled(0.5);
    assert.ok(Math.abs(middle.first / lines - middle.at) < 0.001, JSON.stringify(middle));
    fs.rmSync(file);
  });

  test('wraps each note at the viewer\'s width, and keeps the rows in order as they scroll', async () => {
    // What the drawn rows take: each note's message within the view, no row over another.
    const layout = () => page.evaluate(async () => {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const viewer = document.getElementById('viewer');
      const right = viewer.getBoundingClientRect().left + viewer.clientLeft + viewer.clientWidth;
      const rows = [...viewer.querySelectorAll('#viewer-rows > .row')].map((row) => row.getBoundingClientRect());
      const messages = [...viewer.querySelectorAll('.note .message')];
      return {
        overflow: messages.filter((message) => message.getBoundingClientRect().right > right + 1).length,
        wrapped: messages.filter((message) => message.getClientRects().length > 1
          || message.getBoundingClientRect().height > 30).length,
        spills: messages.filter((message) => message.getBoundingClientRect().bottom
          > message.closest('.row').getBoundingClientRect().bottom + 1).length,
        gaps: rows.slice(1).filter((row, i) => Math.abs(row.top - rows[i].bottom) > 1).length,
        heights: rows.filter((row) => Math.abs(row.height / 20 - Math.round(row.height / 20)) > 0.05).length,
      };
    });
    await drop(page, 'unicode_text.txt');
    const wide = await layout();
    assert.deepEqual({ ...wide, wrapped: wide.wrapped > 0 }, { overflow: 0, wrapped: true, spills: 0, gaps: 0, heights: 0 });
    // Narrower, every note of many_errors.dat wraps under its caret; the last line and the last problem are still reached.
    await page.setViewport({ width: 300, height: 900 });
    try {
      await drop(page, 'many_errors.dat');
      const narrow = await layout();
      assert.deepEqual({ ...narrow, wrapped: narrow.wrapped > 3 }, { overflow: 0, wrapped: true, spills: 0, gaps: 0, heights: 0 });
      await page.focus('#viewer');
      await page.keyboard.press('End');
      assert.deepEqual(await layout(), { overflow: 0, wrapped: (await layout()).wrapped, spills: 0, gaps: 0, heights: 0 });
      const lastLine = await page.evaluate(() => Number([...document.querySelectorAll('#viewer .line .number')]
        .at(-1).textContent));
      assert.equal(lastLine, 130);
      const problems = JSON.parse(native('--json', 'many_errors.dat').toString()).files[0].problems;
      for (const index of [problems.length - 1, 50, 0]) {
        const view = await jumpAndRead(page, index);
        assert.equal(view.lineNumber, problems[index].line);
        assert.ok(view.inView, `problem ${index + 1} is out of view`);
      }
      // Made wider, and narrow again, the notes wrap at each new width.
      await page.setViewport({ width: 1100, height: 900 });
      assert.deepEqual(await layout(), { overflow: 0, wrapped: 0, spills: 0, gaps: 0, heights: 0 });
      await page.setViewport({ width: 300, height: 900 });
      const again = await layout();
      assert.deepEqual({ ...again, wrapped: again.wrapped > 3 },
        { overflow: 0, wrapped: true, spills: 0, gaps: 0, heights: 0 });
    } finally {
      await page.setViewport({ width: 1100, height: 900 });
    }
  });

  test('works from a folder opened without a server', async () => {
    const local = await openPage(pathToFileURL(path.join(path.resolve(site), 'index.html')).href);
    await drop(local, 'good.dat');
    assertSaysNumbers((await readPage(local)).summary, nativeReport('good.dat'));
    await local.close();
  });

  test('keeps the chosen problem\'s mark and message in view, on a phone and on a laptop', async () => {
    const inView = () => page.evaluate(() => {
      const viewer = document.getElementById('viewer');
      const frame = viewer.getBoundingClientRect();
      const inside = (box) => box.left >= frame.left + viewer.clientLeft - 1 && box.top >= frame.top - 1
        && box.right <= frame.left + viewer.clientLeft + viewer.clientWidth + 1
        && box.bottom <= frame.top + viewer.clientTop + viewer.clientHeight + 1
        && box.left >= 0 && box.top >= 0 && box.right <= window.innerWidth && box.bottom <= window.innerHeight;
      const note = viewer.querySelector('.note.current');
      let line = note.previousElementSibling;
      while (!line.classList.contains('line')) line = line.previousElementSibling;
      const marks = [...line.querySelectorAll('.mark')].map((mark) => mark.getBoundingClientRect());
      const caret = note.querySelector('.caret').getBoundingClientRect();
      const mark = marks.find((box) => Math.abs(box.left - caret.left) < 1);
      return {
        mark: Boolean(mark && inside(mark)), caret: inside(caret),
        message: inside(note.querySelector('.message').getBoundingClientRect()),
      };
    });
    const sizes = [{ width: 390, height: 844, isMobile: true, hasTouch: true }, { width: 1366, height: 768 }];
    try {
      for (const size of sizes) {
        await page.setViewport(size);
        for (const name of ['long_line.dat', 'export.csv']) {
          await drop(page, name);
          const problems = nativeReport(name).problems;
          // From the last problem back, so that each choice scrolls the other way.
          for (let index = problems.length - 1; index >= 0; index--) {
            await page.evaluate(() => window.scrollTo(0, 0));
            const button = await page.$(`#problems li:nth-child(${index + 1}) button`);
            if (size.hasTouch) await button.tap();
            else await button.click();
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
            assert.deepEqual(await inView(), { mark: true, caret: true, message: true },
              `${size.width}x${size.height}, ${name}: ${problemText(problems[index])}`);
          }
        }
      }
    } finally {
      await page.setViewport({ width: 1100, height: 900 });
    }
  });

  test('marks every line of a repeated fault', { skip: 'needs the table model: "repeated_at" in the report' },
    async () => {
      await drop(page, 'export.csv');
      const problems = nativeReport('export.csv').problems;
      const lines = await page.evaluate(() => [...document.querySelectorAll('#viewer .line')]
        .map((row) => ({ line: Number(row.dataset.line), marks: row.querySelectorAll('.mark').length })));
      for (const problem of problems) {
        assert.equal(problem.repeated_at.length, problem.repeats);
        for (const place of problem.repeated_at) {
          assert.ok(lines.find((row) => row.line === place.line)?.marks > 0, `line ${place.line} has no mark`);
        }
      }
    });

  test('says plainly what an empty file, a large one and several files are', async () => {
    await drop(page, 'empty.dat', Buffer.alloc(0));
    const empty = await readPage(page);
    assert.ok(empty.summary.startsWith('The file is empty'), empty.summary);
    assert.equal(empty.chartHidden, true);
    assert.equal(empty.fixHidden, true);

    // Larger than the page takes: refused at once, before it is read (the file has no blocks on disk).
    const large = path.join(scratch, 'six_hundred_megabytes.dat');
    fs.closeSync(fs.openSync(large, 'w'));
    fs.truncateSync(large, 600e6);
    const started = Date.now();
    await (await page.$('#file-input')).uploadFile(large);
    const said = await page.waitForFunction(() => {
      const status = document.getElementById('status').textContent;
      return status.includes('larger than') && status;
    }, { timeout: 5000 });
    const refusal = await said.jsonValue();
    assert.ok(Date.now() - started < 2000, `refused after ${Date.now() - started} ms`);
    assert.match(refusal, /six_hundred_megabytes\.dat is 600 MB, larger than this page can check \(500 MB\)/);
    assert.match(refusal, /command line program gradecheck/);
    assert.equal(await page.$eval('#report', (report) => report.hidden), true, 'the empty file\'s report stays shown');
    fs.rmSync(large);

    // A byte past the limit is not said to be as large as the limit.
    const barely = path.join(scratch, 'barely.dat');
    fs.closeSync(fs.openSync(barely, 'w'));
    fs.truncateSync(barely, 500e6 + 1);
    await (await page.$('#file-input')).uploadFile(barely);
    const barelySaid = await page.waitForFunction(() => {
      const status = document.getElementById('status').textContent;
      return status.startsWith('barely.dat') && status;
    }, { timeout: 5000 });
    assert.match(await barelySaid.jsonValue(),
      /barely\.dat is 500,000,001 bytes, larger than this page can check \(500,000,000 bytes\)/);
    fs.rmSync(barely);

    // Two files at once: the first is checked, and the page says so.
    await page.evaluate((one, two) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([one], 'first.dat'));
      transfer.items.add(new File([two], 'second.dat'));
      document.getElementById('drop-zone').dispatchEvent(
        new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }, '1034512 6.5\n', '1045877 7.0\n');
    await waitForReport(page, 'first.dat');
    assert.match((await readPage(page)).status, /one file at a time: 1 other file dropped with it was left/);
  });

  test('says that a file is no text, with no fixed list and no chart',
    { skip: 'needs the table model: the "not-text" problem' }, async () => {
      const png = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489', 'hex');
      await drop(page, 'picture.csv', Buffer.concat([png, Buffer.alloc(4000, 0x9c)]));
      const seen = await readPage(page);
      assert.equal(seen.summary, 'This is not a text file, so it cannot be a list of grades.');
      assert.equal(seen.problems.length, 1);
      assert.deepEqual([seen.fixHidden, seen.chartHidden], [true, true]);
    });

  test('names no program, part or option of its own to the reader', async () => {
    // The page's own words: the checker's messages and the file's text are left out.
    const ownWords = () => page.evaluate(() => {
      const copy = document.body.cloneNode(true);
      for (const node of copy.querySelectorAll('.words, #viewer, #file-name, [hidden], script, noscript')) node.remove();
      return copy.innerText;
    });
    const fresh = await openPage(`${origin}/`);
    const words = [await fresh.evaluate(() => document.body.innerText)];
    await fresh.close();
    for (const name of ['export.csv', 'many_errors.dat', 'records_1200.dat', 'good.dat']) {
      await drop(page, name);
      words.push(await ownWords());
    }
    for (const text of words) {
      assert.doesNotMatch(text, /selftest|\bmodule\b|--[a-z]|max-problems|stdin|wasm|webassembly|\.fixed\b/i);
    }
  });

  test('answers while a 30 MB list is checked: no frame waits 250 ms', async () => {
    const name = 'thirty_megabytes.dat';
    const file = path.join(scratch, name);
    writeRecords(file, 30e6);
    const fresh = await openPage(`${origin}/`);
    await fresh.evaluate(() => {
      window.frameGaps = [];
      let last = performance.now();
      // The time the callback runs: a frame's own time stamp is taken after a long task, not before it.
      const tick = () => {
        const now = performance.now();
        window.frameGaps.push(now - last);
        last = now;
        if (!window.stopFrames) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await (await fresh.$('#file-input')).uploadFile(file);
    await waitForReport(fresh, name);
    const gaps = await fresh.evaluate(() => {
      window.stopFrames = true;
      return window.frameGaps;
    });
    await fresh.close();
    fs.rmSync(file);
    assert.ok(gaps.length > 5, `only ${gaps.length} frames`);
    assert.ok(Math.max(...gaps) < 250, `a frame waited ${Math.round(Math.max(...gaps))} ms`);
  });

  test('has no accessibility violation, empty and with a report', async () => {
    const fresh = await openPage(`${origin}/`);
    const violations = async () => {
      await fresh.evaluate(axe.source);
      const found = await fresh.evaluate(async () => (await window.axe.run(document)).violations
        .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
      return found;
    };
    assert.deepEqual(await violations(), []);
    await drop(fresh, 'export.csv');
    await fresh.click('#problems li:nth-child(2) button');
    assert.deepEqual(await violations(), []);
    await fresh.close();
  });

  test('times 30 MB and 100 MB lists from choosing to the report', { skip: !process.env.GRADES_MEASURE && 'set GRADES_MEASURE=1 to measure' }, async () => {
    for (const megabytes of [30, 100]) {
      const name = `clean_${megabytes}_megabytes.dat`;
      const file = path.join(scratch, name);
      writeRecords(file, megabytes * 1e6);
      const times = [];
      for (let run = 0; run < 3; run++) {
        const fresh = await openPage(`${origin}/`);
        await fresh.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
        const input = await fresh.$('#file-input');
        const started = Date.now();
        await input.uploadFile(file);
        await waitForReport(fresh, name);
        await fresh.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        times.push(Date.now() - started);
        await fresh.close();
      }
      fs.rmSync(file);
      console.log(`${megabytes} MB: ${times.join(' ms, ')} ms`);
    }
  });

  test('raises no error of its own', () => {
    assert.deepEqual(pageErrors, []);
  });

  test('takes the screenshots of the example export, on a laptop and on a phone', async () => {
    const wanted = process.env.GRADES_SCREENSHOT;
    const shots = [
      // The whole page on a laptop; on a phone, the view that choosing a problem brings.
      { size: { width: 1366, height: 768 }, choose: 4, to: wanted, fullPage: true },
      { size: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 }, choose: 4,
        to: wanted && wanted.replace(/(\.png)?$/, '-phone.png'), fullPage: false },
    ];
    for (const shot of shots) {
      const fresh = await openPage(`${origin}/`);
      await fresh.setViewport(shot.size);
      await drop(fresh, 'export.csv');
      await fresh.click(`#problems li:nth-child(${shot.choose}) button`);
      const picture = path.join(scratch, 'browser.png');
      await fresh.screenshot({ path: picture, fullPage: shot.fullPage });
      await fresh.close();
      if (shot.to) fs.copyFileSync(picture, path.resolve(repository, shot.to));
    }
  });
});
