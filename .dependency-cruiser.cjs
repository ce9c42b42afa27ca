// The web app's import rules (docs/architecture.md, "The web app's layers"):
//   core → ui → the domains, in DOMAIN_ORDER → the windows (app, tray, float).
// Each layer imports only from the layers below it; a domain imports only the domains before it
// in DOMAIN_ORDER. Run: npx depcruise web --config .dependency-cruiser.cjs --output-type err
const fs = require('node:fs');
const path = require('node:path');

/** The domains from the bottom up: each may import those before it, never one after it. */
const DOMAIN_ORDER = ['events', 'health', 'notes', 'ledger', 'rewards', 'rooms', 'todos', 'plans', 'views', 'focus'];
/** The windows' folders: the main window's composition, the tray panel, the floating focus window. */
const WINDOWS = ['app', 'tray', 'float'];

const web = path.join(__dirname, 'web');
const folder = (names) => `^web/(${names.join('|')})/`;
// Every top folder of web/ with an index.ts: from outside, only that index is imported.
const withIndex = fs
  .readdirSync(web, { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && fs.existsSync(path.join(web, entry.name, 'index.ts')))
  .map((entry) => entry.name);

const domainRules = DOMAIN_ORDER.map((domain, at) => ({
  name: `domain-order-${domain}`,
  comment: `${domain} imports core, ui and only the domains before it: ${DOMAIN_ORDER.slice(0, at).join(', ') || 'none'}`,
  severity: 'error',
  from: { path: `^web/${domain}/` },
  to: { path: folder([...DOMAIN_ORDER.slice(at + 1), ...WINDOWS]) },
}));

module.exports = {
  forbidden: [
    {
      name: 'core-imports-only-core',
      comment: 'The data core stands on nothing else of the web app.',
      severity: 'error',
      from: { path: '^web/core/' },
      to: { path: '^web/', pathNot: '^web/core/' },
    },
    {
      name: 'ui-imports-only-core',
      comment: 'The shared UI (theme, widgets, icons, host helpers) knows the data core and nothing above it.',
      severity: 'error',
      from: { path: '^web/ui/' },
      to: { path: '^web/', pathNot: '^web/(core|ui)/' },
    },
    ...domainRules,
    {
      name: 'windows-do-not-import-app',
      comment: 'The tray panel and the floating window are composed beside the main window, not from it.',
      severity: 'error',
      from: { path: '^web/(tray|float)/' },
      to: { path: '^web/app/' },
    },
    {
      name: 'tray-does-not-import-float',
      comment: 'The floating window reads the tray read models; the tray panel never needs the floating window.',
      severity: 'error',
      from: { path: '^web/tray/' },
      to: { path: '^web/float/' },
    },
    {
      name: 'entry-is-imported-by-none',
      severity: 'error',
      from: {},
      to: { path: '^web/main\\.tsx$' },
    },
    {
      name: 'no-circular',
      comment: 'No module reaches itself through its imports.',
      severity: 'error',
      from: {},
      to: { circular: true },
    },
    {
      name: 'folder-internals-through-index',
      comment:
        'A folder with an index.ts is imported through it from outside. Exempt: stylesheets (a module cannot ' +
        're-export one) and dynamic imports, which name the one module that starts a chunk (a window root view): ' +
        'through the index the chunk would take whatever the index exports and other windows import.',
      severity: 'error',
      from: { path: '^web/([^/]+)/|^web/[^/]+$' },
      to: {
        path: folder(withIndex),
        pathNot: ['^web/$1/', `${folder(withIndex)}index\\.ts$`, '\\.css$'],
        dependencyTypesNot: ['dynamic-import'],
      },
    },
    {
      name: 'not-to-unresolvable',
      comment: 'Every import resolves.',
      severity: 'error',
      from: {},
      to: { couldNotResolve: true },
    },
  ],
  options: {
    includeOnly: '^web/',
    exclude: { path: '^web/(dist|public)/' },
    doNotFollow: { path: 'node_modules' },
    // Type-only imports count: a type from above the layer ties it as much as a value does.
    tsPreCompilationDeps: true,
    enhancedResolveOptions: { extensions: ['.ts', '.tsx', '.js', '.json', '.css'] },
  },
};
