#pragma once

#include <QString>

// Strips the boilerplate of Microsoft Teams invitations from an event description. With an empty
// `joinAddress` each join marker becomes one link (its address HTML-escaped); otherwise the
// markers are removed, since the caller shows the join address itself. Descriptions without the
// words "Microsoft Teams" come back unchanged.
QString cleanEventDescription(const QString &description, const QString &joinAddress);

// True when the text contains a common HTML tag (html, body, div, p, br, table, style, meta, a).
bool looksLikeHtml(const QString &text);

// Turns the http and https addresses in `text` into anchors, leaving addresses that already sit in
// an anchor alone; trailing punctuation stays outside the link. No other scheme is linked. The
// text is not escaped here: plain text must be HTML-escaped before. An empty `linkColor` gives
// anchors without a style.
QString linkifyText(const QString &text, const QString &linkColor);
