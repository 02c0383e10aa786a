#pragma once
// The markup of a phrase page's lines and their measuring and drawing on a drawing surface.
// A line reads, in this order: "#label#", "@sound number@", the two characters "\n" anywhere
// for a line break, "|" for text from the left margin; the rest is format text. An empty line
// is a gap of 16.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDibCanvas;

struct TPhraseLine {
    bool Empty { false };
    bool HasLabel { false };
    QString Label;
    bool HasSound { false };
    // The record of "Phrases.oda"; 0 when the mark holds no number.
    int Sound { 0 };
    // From x = 5 instead of 95.
    bool FromLeft { false };
    QString Text;
};

TPhraseLine ParsePhraseLine(const QString& ALine);
// The content's quotation mark (146) and ellipsis (133) as their characters, split into lines.
QStringList PhraseContentLines(const QString& AContent);

inline constexpr float PhraseSurfaceWidth = 545;
inline constexpr float PhraseTextRight = 541;
inline constexpr float PhraseSoundHeight = 48;

// The surface's text settings for phrase text: the platform font "Merriweather" 16, black, 85%.
void SetPhraseFont(TDibCanvas& ACanvas);
// The line's height with the surface's current font.
float MeasurePhraseLine(TDibCanvas& ACanvas, const TPhraseLine& ALine);
// Draws the line from Y; a sound mark asks for a button at (x, y) of the surface.
using TPhraseSoundButton = std::function<void(float X, float Y, int ANumber)>;
void DrawPhraseLine(TDibCanvas& ACanvas, const TPhraseLine& ALine, float Y, const TPhraseSoundButton& AAddButton);

// A surface holds at most 4096 pixels a side, so at scale 2 a long page is drawn in strips of
// this many logical units, one under the other.
inline constexpr float PhraseStripHeight = 2000;

// A whole content, 545 x (T + 8) logical units, drawn at AScale into AStrips (refilled: strip k
// holds the units from k x PhraseStripHeight down); a sound mark asks once for its button, at its
// place on the whole page. Returns T.
float RenderPhraseContent(std::vector<std::unique_ptr<TDibCanvas>>& AStrips, float AScale, const QString& AContent,
    const TPhraseSoundButton& AAddButton);
