#pragma once
// The record tags of animation files: each property record starts with its
// tag and the size of its payload; the record 999 ends a node's properties.
#include <cstdint>

enum AnimRecordTag : int32_t {
  kTagNone = 0,
  kTagObjectCounter = 1,
  kTagFrameCount = 2,
  kTagAlignH = 3,
  kTagAlignV = 4,
  kTagKind = 5,
  kTagCopyCount = 6,
  kTagLoopLength = 7,
  kTagBlendNormal = 8,
  kTagHidden = 9,
  kTagName = 10,
  kTagTextId = 11,
  kTagImageFile = 12,
  kTagFontFile = 13,
  kTagClipChildren = 14,
  kTagWrap = 15,
  kTagLineCountFactor = 16,
  kTagReserved17 = 17,
  kTagLoop = 18,
  kTagInsetBorder = 19,
  kTagSymbol = 20,
  kTagSymbolStart = 21,
  kTagSymbolDelay = 22,
  kTagIgnoreParentScaleX = 23,
  kTagIgnoreParentScaleY = 24,
  kTagReserved25 = 25,
  kTagReserved26 = 26,
  kTagScaleLineAdvance = 27,
  kTagEndOfProperties = 999,
};
