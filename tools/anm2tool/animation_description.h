#pragma once
// A readable description of a keyframed animation, in XML, from which its
// .anm2 file and track list are made (the project's sample animations are
// kept as descriptions), and which an animation file can be turned back
// into for a look inside it.
//
//   <animation name="button" image="face.png" alignH="-1">  the root node
//     <track name="appear" start="0" end="0.3"/>             root only
//     <channel name="Alpha">                                 or number="8"
//       <key time="0" value="0"/>
//       <key time="0.3" value="1" kind="curve" startTimeTangent="1.5"/>
//     </channel>
//     <symbol> ... </symbol>                                 the Symbol node
//     <node name="child"> ... </node>                        children in order
//   </animation>
//
// Node attributes carry the properties under their field names, with
// "image" and "font" for the image and font files; those left out keep a new
// node's values. Key attributes: time, value, spread, colour ("r g b" or
// "r g b fourth"), kind ("linear", "hold", "curve" or a number), the four
// tangents under their field names, and text.
#include <string>

#include "engine/anim/keyframe/animation_node.h"

// Fills `root` (a new node) from a description. False with a message naming
// the element at fault.
bool ReadAnimationDescription(const std::string& xml, N_Animation* root, std::string* error);
// The description of a tree: every property that differs from a new node's,
// every key field that differs from a new key's.
std::string DescribeAnimation(const N_Animation& root);
