#pragma once

#include "platform/report/page_model.h"

#include <QString>

#include <memory>

// A text as it is measured and drawn: a tab is a blank. Qt would measure a tab as a gap of its
// own and draw it up to its next tab stop, past the place the text was given and over the next
// cell.
QString withTabsAsBlanks(const QString& text);

// How the report printer measures text. Measures are taken at ONE fixed resolution that does not
// depend on the output device, so preview, PDF, HTML and paper break lines and pages alike.
class TextMetrics {
public:
    virtual ~TextMetrics();

    // Device pixels per inch of the measuring resolution.
    virtual int pixelsPerInch() const = 0;
    // Width of the text in whole pixels.
    virtual int textWidthPixels(const PageFont& font, const QString& text) const = 0;
    // The font's average character width in whole pixels.
    virtual int averageCharWidthPixels(const PageFont& font) const = 0;
    // Line spacing, ascent and descent in inches.
    virtual double lineHeightInches(const PageFont& font) const = 0;
    virtual double ascentInches(const PageFont& font) const = 0;
    virtual double descentInches(const PageFont& font) const = 0;
};

// Metrics of the installed fonts (through the substitution table) at 600 pixels per inch,
// unhinted, so the figures are the same on every machine with the same fonts.
class FontTextMetrics final : public TextMetrics {
public:
    static constexpr int kPixelsPerInch = 600;

    int pixelsPerInch() const override { return kPixelsPerInch; }
    int textWidthPixels(const PageFont& font, const QString& text) const override;
    int averageCharWidthPixels(const PageFont& font) const override;
    double lineHeightInches(const PageFont& font) const override;
    double ascentInches(const PageFont& font) const override;
    double descentInches(const PageFont& font) const override;
};

// Metrics that need no font, for tests: 720 pixels per inch (one pixel is 1/10 point); every
// character, bold or not, is 0.6 of the point size wide (a 10-point character is 60 pixels, 1/12
// inch); the line is 1.2 of the point size high (ascent 0.9, descent 0.3).
class FixedTextMetrics final : public TextMetrics {
public:
    int pixelsPerInch() const override { return 720; }
    int textWidthPixels(const PageFont& font, const QString& text) const override;
    int averageCharWidthPixels(const PageFont& font) const override;
    double lineHeightInches(const PageFont& font) const override;
    double ascentInches(const PageFont& font) const override;
    double descentInches(const PageFont& font) const override;
};

// The metrics every report run uses unless a test hands in others.
std::shared_ptr<const TextMetrics> defaultTextMetrics();
