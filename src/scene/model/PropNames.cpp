/*
 * Translates between property codes and property names in both directions from one constant array.
 * Code to name is a plain array access; name to code goes through a hash that is filled from the
 * same array on the first non-empty lookup, so the two directions cannot drift apart. Both sides
 * of a name lookup pass through the same folding, which is what makes letter case irrelevant. Code
 * 0 is never assigned and therefore serves as the answer for an unknown name.
 */
#include "scene/model/PropNames.h"

#include "foundation/GeneralTypes.h"

#include <QHash>

namespace {

// The order is the data: a name's code is its place here plus one. With eight names to a line,
// "Info" is 1, "Visible" opens the second line as 9 and "RightBottom" closes the table as 445.
// Inserting or removing an entry in the middle shifts the code of every later name, so new names
// belong at the end, together with a higher PropNameCount. A surplus name does not compile, but a
// missing one does and leaves a null pointer in the last slot. A leading "@" is part of the name:
// "Hour" does not find "@Hour".
const char16_t* const kNames[PropNameCount] = {
    u"Info", u"Level", u"Collision", u"Active", u"XPos", u"YPos", u"Width", u"Height",
    u"Visible", u"OriginX", u"OriginY", u"FlipX", u"FlipY", u"Opacity", u"CanFloat", u"Sensitive",
    u"FromX", u"FromY", u"DX", u"DY", u"RegionLeft", u"RegionTop", u"RegionRight", u"RegionBottom",
    u"Flip", u"EnableFlipX", u"EnableFlipY", u"Return", u"Random", u"Speed", u"AngleIncrease", u"LineIncreasement",
    u"MaxPoint", u"DAngle", u"OriginScaleX", u"OriginScaleY", u"MaxScaleX", u"MaxScaleY", u"DScaleX", u"DScaleY",
    u"ToX", u"ToY", u"MaxFrames", u"PlayFrom", u"PlayTo", u"Increasement", u"MoveReturn", u"LoopCount",
    u"AutoDie", u"ScaleFrom", u"ScaleTo", u"Scale", u"Rebirth", u"MinIndex", u"MaxIndex", u"CurrentIndex",
    u"MinScale", u"MaxScale", u"CurrentScale", u"Reverse", u"MinMerge", u"MaxMerge", u"Frames", u"UpDownStyle",
    u"Downed", u"GroupID", u"NormalStart", u"NormalEnd", u"HotStart", u"HotEnd", u"PressedStart", u"PressedEnd",
    u"Recycled", u"LinkWith", u"SyncNormal", u"SyncHot", u"SyncPressed", u"@Value1", u"@Value2", u"@Value3",
    u"@EventValue1", u"Tag", u"Pose", u"Boundary", u"@Object", u"ForcePlay", u"PoseIndex", u"Fast",
    u"@EventValue2", u"Maximum", u"Interval", u"FontName", u"Bold", u"Italic", u"Underline", u"Size",
    u"Value", u"UseDibFont", u"UseValue", u"MousePressed", u"MouseIn", u"Position", u"Max", u"EnableIdle",
    u"EnableGoing", u"EnableGuide", u"IdleInterval", u"GuideInterval", u"LeftBound", u"RightBound", u"RepeatTime", u"Speaking",
    u"Equal", u"Char", u"Data", u"EnableClickEvent", u"EnableCollideEvent", u"EnableEndEvent", u"FX", u"FY",
    u"DibID", u"Clickable", u"Identifier", u"Event", u"Angle", u"@Hour", u"@Minute", u"@Second",
    u"@Milisecond", u"Frame", u"Text", u"Container", u"HotData", u"Parent", u"Name", u"Color",
    u"FontColor", u"OutlineColor", u"ShadowColor", u"BorderColor", u"BorderSize", u"Alignment", u"OneChar", u"UpperCase",
    u"CaseSensitive", u"IgnoreSigns", u"English", u"@EventString", u"@ODFField", u"Recno", u"Reccount", u"ODFPath",
    u"Filename", u"IndexPath", u"IndexFilename", u"@DataPath", u"Store1", u"Store2", u"@PositionX", u"@PositionY",
    u"OnGround", u"@CharPath", u"@ScenePath", u"NewItem", u"ItemIndex", u"@CurrentX", u"@CurrentY", u"ItemData",
    u"Count", u"TextWidth", u"TextHeight", u"EnableRegion", u"EnableEnterKey", u"ReadOnly", u"ShowHighlight", u"Pausing",
    u"Sounding", u"@Result", u"Shadow", u"Outline", u"Path", u"@ThisIsSubScene", u"IsInView", u"Repeat",
    u"Deleted", u"@ViewWidth", u"@ViewHeight", u"@EnableSizeX", u"@EnableSizeY", u"AddPose", u"RelativePos", u"CenterPos",
    u"Turbulence", u"Min", u"Row", u"Column", u"Fill", u"ShowHottrack", u"HotCursor", u"Style",
    u"ShowCurrent", u"SelData", u"HottrackColor", u"ValidChars", u"NumberInput", u"DecimalSepChar", u"BlinkColor", u"Gravity",
    u"TopIndex", u"IgnoreClick", u"EnableTracking", u"Locked", u"Orientation", u"MinAngle", u"MaxAngle", u"ScaleX",
    u"ScaleY", u"Rocking", u"PathMoving", u"ColCount", u"RowCount", u"@DecimalChar", u"EnableRotate", u"Tracking",
    u"Length", u"HorizonAlign", u"VerticalAlign", u"Thickness", u"HasShading", u"Located", u"NotReturn", u"Guides",
    u"LifeTime", u"Faded", u"LineBlink", u"UpButtonID", u"DownButtonID", u"BoxButtonID", u"AffectObject", u"Scrollbar",
    u"SelFontColor", u"HighlightColor", u"Indent", u"ShowNumber", u"NumberColor", u"ShowLines", u"Special", u"AutoHeight",
    u"ItemHeight", u"Kerning", u"Step", u"GoLeftPose", u"GoRightPose", u"SpeakingPose", u"BoxColor", u"SmallStyle",
    u"EnableUpdate", u"MinimumHeight", u"ColWidth", u"ColSpacing", u"ColLines", u"HighNumColor", u"LineColor", u"AutoNumber",
    u"HideScrollbar", u"FrameRegion", u"DataText", u"ViewMode", u"UseTemplate", u"TemplateFile", u"Skew", u"SkewDistance",
    u"ODF", u"Fieldname", u"PageCount", u"PageIndex", u"SelectionColor", u"HighlightStart", u"HighlightEnd", u"NormalColor",
    u"AnswerColor", u"WrongColor", u"ConnectColor", u"DrawDots", u"DotColor", u"CheckMode", u"AutoShuffle", u"ExerciseStyle",
    u"LabelColor", u"TitleColor", u"ExplainColor", u"StartNumber", u"UseFormatText", u"NumberWidth", u"Choosen", u"BoxSize",
    u"Spacing", u"ThreeStates", u"HeaderFontname", u"HeaderFontSize", u"HeaderFontBold", u"HeaderColor", u"HeaderTextColor", u"ShowText",
    u"ButtonColor", u"ButtonOutline", u"ClickedText", u"FixLeft", u"FixRight", u"Document", u"Multiple", u"Status",
    u"Index", u"ResultMark", u"ButtonsNeeded", u"CanAnswer", u"CanHint", u"CanDone", u"Doing", u"HelpText",
    u"SoundPos", u"AutoArrange", u"MinDocHeight", u"MaxDocHeight", u"Answer", u"Question", u"Picture", u"HelpTextField",
    u"AddExercises", u"IsEmpty", u"UseImages", u"ImageList", u"Duration", u"Property", u"AutoReverse", u"Inverse",
    u"Loop", u"StartValue", u"StopValue", u"StartFromCurrent", u"AnimationType", u"Interpolation", u"URL", u"Success",
    u"SaveToFile", u"CheckOnline", u"Sparkle", u"FrameDelay", u"DragLeft", u"DragTop", u"DragRight", u"DragBottom",
    u"AutoMoveFront", u"UseAsBitmap", u"CenterX", u"CenterY", u"AutoMove", u"AutoRotate", u"StandFrames", u"Frequency",
    u"Amplify", u"PathPointCount", u"PathIndex", u"Moving", u"Proportional", u"FillPassed", u"PassedColor", u"VariousOpacity",
    u"VariousSpeed", u"Perspective", u"NearEnd", u"StartEmpty", u"Playing", u"Ready", u"AlphaSensitive", u"AutoSize",
    u"WrapText", u"TagFloat", u"UseSystem", u"AbsX", u"AbsY", u"MColor", u"NColor", u"MSelColor",
    u"NSelColor", u"@BoundLeft", u"@BoundTop", u"@BoundRight", u"@BoundBottom", u"ItemIndent", u"DocumentHeight", u"@IsPhone",
    u"PreloadGestures", u"IconID", u"TrailIconID", u"ItemIcon", u"ItemTrailIcon", u"ItemTag", u"@Testing", u"AutoCenter",
    u"Leading", u"NegCollide", u"CollidedObj", u"AbsVisible", u"MergeRequest", u"ScaleParagraph", u"Zoom", u"GetObjX",
    u"GetObjY", u"ItemEnable", u"TransChilds", u"@SceneWidth", u"@SceneHeight", u"Bouncing", u"MoveByFrame", u"AutoScale",
    u"OwnTransform", u"ShadowOffset", u"ShadowOpacity", u"Language", u"SourceFrame", u"MarginLeft", u"MarginTop", u"MarginRight",
    u"MarginBottom", u"AutoDragDrop", u"FloatID", u"DragOrgX", u"DragOrgY", u"ContainerName", u"DropName", u"SepChar",
    u"Expression", u"BottomSpace", u"TopSpace", u"UseFraction", u"LineWidth", u"TagString", u"SoundName", u"@Designing",
    u"RoundSize", u"LeftTop", u"RightTop", u"LeftBottom", u"RightBottom",
};

// Used for the stored keys and for the name being looked up; a change to the folding reaches both
// sides at once, and folding just one of them would make lookups miss.
QString foldKey(QStringView name)
{
    // Each UTF-16 unit gives exactly one unit of the key, so the reserved size is enough and the
    // loop does not have to grow the string.
    QString key;
    key.reserve(name.size());
    for (const QChar c : name)
        key += QChar(FoldAscii(c.unicode()));
    return key;
}

// Looked up by every script line and formula that names a property; built once.
const QHash<QString, int>& nameIndex()
{
    // A function-local static is initialised on the first call, and the language guarantees that
    // this happens once even when several threads arrive together.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        h.reserve(PropNameCount);
        // Runs from the last name to the first because insert replaces the value of a key already
        // present: should two names fold to the same key, the lower code stays. The stored value
        // is i + 1, so "XPos" at index 4 gives code 5.
        for (int i = PropNameCount - 1; i >= 0; --i)
            h.insert(foldKey(QStringView(kNames[i])), i + 1);
        return h;
    }();
    return index;
}

} // namespace

// The inverse of PropIDOfName, giving the name in the table's own spelling whatever case a script
// used.
QString PropNameOfID(int Code)
{
    // Tested before the access below, since code 0 would read index -1 and code 446 would read
    // past the end.
    if (Code < 1 || Code > PropNameCount)
        return {};
    return QString::fromUtf16(kNames[Code - 1]);
}

// "xpos" and "XPos" fold to the same key and both give 5.
int PropIDOfName(QStringView Name)
{
    // An empty name is answered without building the index.
    if (Name.isEmpty())
        return 0;
    // The default 0 cannot be mistaken for a hit, because the index holds codes from 1 upwards.
    return nameIndex().value(foldKey(Name), 0);
}

void AddPropName(TPropList& List, int Code)
{
    // The same range as in PropNameOfID, so no entry with an empty name gets into the list.
    // Duplicates are not checked: adding a code twice gives two entries.
    if (Code >= 1 && Code <= PropNameCount)
        List.push_back(TPropEntry { PropNameOfID(Code), Code });
}
