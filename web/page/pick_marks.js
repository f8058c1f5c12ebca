// Where a standing pick lies on its chosen light's curves in the scene's values, from the
// program's breakdown (webPickBreakdown): set by the inspector, read by the panel's curves.
const pick = {light: -1, marks: null};

// `marks` is the breakdown's {attenuation, cone}, each {along, at, value}; null lets go.
export function setPickMarks(light, marks) {
  pick.light = marks ? light : -1;
  pick.marks = marks;
}

// The mark on light `light`'s curve of `kind` ('attenuation' or 'falloff'), or null.
export function pickMark(light, kind) {
  if (light !== pick.light || !pick.marks) return null;
  return kind === 'attenuation' ? pick.marks.attenuation : pick.marks.cone;
}
