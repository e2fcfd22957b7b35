#pragma once

#include <QString>

// Rebuilds HTML from a server or file (an event description) from a small allow-list, so that
// showing it as rich text can load nothing and run nothing:
// - kept, without any attribute: p, br, div, span, b, strong, i, em, u, s, ul, ol, li,
//   blockquote, pre, code, h1-h6;
// - a keeps only an http, https or mailto href; any other anchor becomes its text;
// - script, style, head, title, iframe, object and svg go with their content; comments,
//   declarations and every other tag go, their text kept;
// - text and attribute values are decoded and escaped again, NUL characters dropped.
// Linear in the input; any input is accepted.
QString sanitizeHtml(const QString &html);
