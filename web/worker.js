// The worker that checks files, so that the page answers while it does. Its
// script is gradecheck.js, checker.js and this, joined at build time
// (worker-source.js), so that it starts from a Blob, also on a page opened
// from a folder. A message { ticket, name, buffer, columns } is answered with
// { ticket, buffer, checked } or { ticket, buffer, error }: the file's buffer
// goes back to the page.
'use strict';

let workerChecker = null;

self.onmessage = async ({ data }) => {
  const { ticket, name, buffer, columns } = data;
  try {
    workerChecker ??= createGradecheck();
    const checked = checkBytes(await workerChecker, name, new Uint8Array(buffer), columns);
    const moved = [buffer, checked.document.buffer];
    if (checked.fix) moved.push(checked.fix.bytes.buffer, checked.fix.document.buffer);
    self.postMessage({ ticket, buffer, checked }, moved);
  } catch (error) {
    // A checker that ran out of memory cannot go on: the page starts another worker.
    const outOfMemory = error instanceof RangeError || /Aborted|memory/i.test(String(error?.message ?? error));
    self.postMessage({ ticket, buffer, error: { outOfMemory, message: String(error?.message ?? error) } }, [buffer]);
  }
};
