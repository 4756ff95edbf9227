// Prints a workbook as SheetJS reads it, one line per sheet and per cell:
//   S <tab> name (JSON) <tab> Hidden (0, 1 or 2)
//   C <tab> sheet index <tab> address <tab> type <tab> value (JSON) <tab> formula (JSON, "" when none)
'use strict';
const XLSX = require('xlsx');

const book = XLSX.readFile(process.argv[2], { cellFormula: true, cellDates: false, cellNF: false });
const props = (book.Workbook && book.Workbook.Sheets) || [];
const lines = [];
book.SheetNames.forEach((name, index) => {
  const hidden = (props[index] && props[index].Hidden) || 0;
  lines.push(['S', JSON.stringify(name), hidden].join('\t'));
  const sheet = book.Sheets[name];
  for (const address of Object.keys(sheet)) {
    if (address[0] === '!') continue;
    const cell = sheet[address];
    const formula = cell.f === undefined ? '' : JSON.stringify(cell.f);
    lines.push(['C', index, address, cell.t, JSON.stringify(cell.v), formula].join('\t'));
  }
});
process.stdout.write(lines.join('\n') + '\n');
