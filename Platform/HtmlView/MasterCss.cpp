// The view's default style sheet, applied under every page's own styles.
#include "Platform/HtmlView/MasterCss.h"

const char* HtmlViewMasterCss()
{
  return R"css(
html { display: block; position: relative; }
head, meta, title, link, style, script, base, template, noscript, noembed, noframes, param { display: none; }
body { display: block; margin: 8px; }
div, p, address, blockquote, center, form, fieldset, figure, figcaption, article, aside, section,
header, footer, nav, main, hgroup, details, summary, dl, dt, dd, ol, ul, menu, dir, pre, legend,
h1, h2, h3, h4, h5, h6, hr, frameset, frame, listing, plaintext, xmp { display: block; }
p, dl, pre, blockquote, figure, listing, xmp, plaintext { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
center { text-align: center; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
big { font-size: larger; }
small { font-size: smaller; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
pre, xmp, listing, plaintext, code, kbd, samp, tt { font-family: monospace; }
pre, xmp, listing, plaintext { white-space: pre; }
nobr { white-space: nowrap; }
a:link, a:visited { color: #0000EE; text-decoration: underline; cursor: pointer; }
hr { border-style: inset; border-width: 1px; border-color: #808080; margin-top: 0.5em; margin-bottom: 0.5em; }
ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ol ol ul, ol ul ul, ul ol ul { list-style-type: square; }
ul ul, ul ol, ol ol, ol ul { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
img { display: inline-block; }
br { display: block; }
table { display: table; border-collapse: separate; border-spacing: 2px; text-indent: 0; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
col { display: table-column; }
colgroup { display: table-column-group; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
input, select, button, textarea { display: inline-block; }
)css";
}
