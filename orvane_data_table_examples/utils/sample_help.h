#pragma once
// Helpers for the companion class `XHelp` of every sample page `X`:
//
//   class SampleFilterHelp {
//   public:
//       static QString getCode() { return sampleListing("item_views/demos/sample_filter.cpp"); }
//       static QWidget *buildHelp() { return buildSampleHelp(kHelpText); }
//   };
//
// Listings are the page sources embedded under ":/listings/" with their path below the
// examples folder.

#include <QString>

class QWidget;

// The embedded source text at `relativePath`; the empty text when nothing is embedded there.
QString sampleListing(const QString &relativePath);

// A vertically scrolling view with 8 px of padding on every side around an OvFormatedText of
// `markup`. The caller owns the widget.
QWidget *buildSampleHelp(const QString &markup);
