#pragma once
// Image lists and button glyphs taken from the GUI resource pack by item number.

class TDEXImage;
class TDexButton;
class TOrvResourceFile;

// An image list from item AID of the pack at scale 2 (the pack stores pictures at twice the
// logical size); an item the pack lacks leaves the list empty.
void LoadImageList(TDEXImage& list, TOrvResourceFile& pack, int AID);
// Gives a button item AID of the pack as its glyphs (one per state the item holds); its size
// stays.
void LoadButtonGlyph(TDexButton& button, TOrvResourceFile& pack, int AID);
