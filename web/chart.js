// The chart of a list's grades by interval.
'use strict';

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
