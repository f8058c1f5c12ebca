// The controls table under the editors, from the README's (docs/tables.json: tables.js).
export function fillLegend(legend, controls) {
  for (const [input, effect] of controls) {
    const row = legend.insertRow();
    row.insertCell().textContent = input;
    row.insertCell().textContent = effect;
  }
}
