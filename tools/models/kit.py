"""The mesh kit, the glTF writer and its checker.

A Mesh is a list of flat faces: (points, rgb, material). Faces are convex or
simple polygons wound counter-clockwise seen from outside; the writer gives
each face its own vertices and the face normal (flat shading) and puts the
palette colour in COLOR_0. Shapes are built in place and moved with the
transform helpers; every helper returns a new Mesh, so parts can be reused.
Shapes are built in the game's axes (+x right); the writer turns them into
glTF's (an asset's right along -X).
"""
import json
import math
import struct

# ---------------------------------------------------------------- materials
# The vertex colour carries the paint; a material says how it takes light.
# Glowing materials carry their own emissive colour (emission ignores COLOR_0).
# Colours here are display (sRGB) values, as the palette gives them; the writer
# stores them as the linear light glTF means.
MATERIALS = {
    "paint": {"metallic": 0.0, "roughness": 0.8},
    "metal": {"metallic": 0.55, "roughness": 0.4},
    "glass": {"metallic": 0.1, "roughness": 0.15, "emissive": (0.05, 0.15, 0.25)},
}


def glow(name, rgb, strength=1.0):
    """A material that shines in its own colour (cores, lamps, windows)."""
    key = "glow_" + name
    MATERIALS[key] = {"metallic": 0.0, "roughness": 0.6, "emissive": tuple(rgb), "strength": strength}
    return key


def linear(c):
    """A display (sRGB) colour channel as the linear light glTF stores."""
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hexrgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# ---------------------------------------------------------------- vectors
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def face_normal(pts):
    n = (0.0, 0.0, 0.0)
    for i in range(len(pts)):  # Newell's method: robust for any simple polygon
        a, b = pts[i], pts[(i + 1) % len(pts)]
        n = add(n, ((a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]), (a[0] - b[0]) * (a[1] + b[1])))
    return norm(n)


def centroid(pts):
    k = 1.0 / len(pts)
    return (sum(p[0] for p in pts) * k, sum(p[1] for p in pts) * k, sum(p[2] for p in pts) * k)


# ---------------------------------------------------------------- meshes
class Mesh:
    def __init__(self, faces=None):
        self.faces = list(faces or [])

    def face(self, pts, rgb, mat="paint"):
        self.faces.append((tuple(tuple(float(c) for c in p) for p in pts), tuple(rgb), mat))
        return self

    def __add__(self, other):
        return Mesh(self.faces + other.faces)

    def map(self, fn, flip=False):
        out = Mesh()
        for pts, rgb, mat in self.faces:
            q = [fn(p) for p in pts]
            out.faces.append((tuple(q[::-1]) if flip else tuple(q), rgb, mat))
        return out

    def move(self, x=0, y=0, z=0):
        return self.map(lambda p: (p[0] + x, p[1] + y, p[2] + z))

    def scale(self, sx, sy=None, sz=None):
        sy = sx if sy is None else sy
        sz = sx if sz is None else sz
        return self.map(lambda p: (p[0] * sx, p[1] * sy, p[2] * sz), flip=(sx * sy * sz) < 0)

    def rotate(self, x=0, y=0, z=0):
        """Degrees about x, then y, then z, counter-clockwise looking down each axis at the origin."""
        def rot(p):
            for axis, deg in ((0, x), (1, y), (2, z)):
                if not deg:
                    continue
                c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
                px, py, pz = p
                if axis == 0:
                    p = (px, py * c - pz * s, py * s + pz * c)
                elif axis == 1:
                    p = (px * c + pz * s, py, -px * s + pz * c)
                else:
                    p = (px * c - py * s, px * s + py * c, pz)
            return p
        return self.map(rot)

    def mirror_x(self):
        return self.scale(-1, 1, 1)

    def with_x_mirror(self):
        """The shape and its mirror image across x = 0 (wings, engines, legs)."""
        return self + self.mirror_x()

    def paint(self, rgb, mat=None):
        return Mesh([(p, tuple(rgb), mat or m) for p, _, m in self.faces])

    def triangles(self):
        return sum(len(p) - 2 for p, _, _ in self.faces)


def _orient_out(pts, inside):
    """Winds a face so its normal points away from `inside`."""
    return pts if dot(face_normal(pts), sub(centroid(pts), inside)) >= 0 else pts[::-1]


def loft(rings, rgb, mat="paint", cap_start=True, cap_end=True, colors=None):
    """Joins rings of equal point count with quads; a ring may be one point (a tip)."""
    m = Mesh()
    count = max(len(r) for r in rings)
    rings = [r * count if len(r) == 1 else r for r in rings]
    centres = [centroid(r) for r in rings]
    for i in range(len(rings) - 1):
        a, b = rings[i], rings[i + 1]
        inside = centroid([centres[i], centres[i + 1]])
        col = colors[min(i, len(colors) - 1)] if colors else rgb
        for j in range(count):
            k = (j + 1) % count
            quad = [a[j], a[k], b[k], b[j]]
            uniq = []
            for p in quad:  # a tip ring collapses quads into triangles
                if not any(max(abs(p[t] - q[t]) for t in range(3)) < 1e-9 for q in uniq):
                    uniq.append(p)
            if len(uniq) >= 3:
                m.face(_orient_out(uniq, inside), col, mat)
    for ring, keep, other in ((rings[0], cap_start, centres[-1]), (rings[-1], cap_end, centres[0])):
        if keep and len(set(ring)) >= 3:
            m.face(_orient_out(list(ring), other), colors[0] if colors and ring is rings[0] else rgb, mat)
    return m


def ring_xy(w, h, z, n=4, rot=45.0, cx=0.0, cy=0.0):
    """A ring of n points around the z axis (an ellipse of half sizes w, h)."""
    return [(cx + w * math.cos(math.radians(rot + 360.0 * i / n)), cy + h * math.sin(math.radians(rot + 360.0 * i / n)), z)
            for i in range(n)]


def ring_xz(r, y, n=8, rot=0.0, rz=None):
    rz = r if rz is None else rz
    return [(r * math.cos(math.radians(rot + 360.0 * i / n)), y, rz * math.sin(math.radians(rot + 360.0 * i / n)))
            for i in range(n)]


def box(sx, sy, sz, rgb, mat="paint", x=0, y=0, z=0):
    """A box of full sizes sx, sy, sz centred at (x, y, z)."""
    return tbox(sx, sy, sz, rgb, mat, x=x, y=y, z=z)


def tbox(sx, sy, sz, rgb, mat="paint", top=1.0, top_z=0.0, x=0, y=0, z=0, top_x=None):
    """A tapered box: its top face scaled by `top` (or `top_x` across) and shifted along z."""
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    tx = hx * (top if top_x is None else top_x)
    tz = hz * top
    bottom = [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz)]
    upper = [(-tx, hy, -tz + top_z), (tx, hy, -tz + top_z), (tx, hy, tz + top_z), (-tx, hy, tz + top_z)]
    return loft([bottom, upper], rgb, mat).move(x, y, z)


def wedge(sx, sy, sz, rgb, mat="paint", x=0, y=0, z=0):
    """A ramp: full height at the back (-z), down to nothing at the front."""
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    left = [(-hx, -hy, -hz), (-hx, hy, -hz), (-hx, -hy, hz)]
    right = [(hx, -hy, -hz), (hx, hy, -hz), (hx, -hy, hz)]
    return loft([left, right], rgb, mat).move(x, y, z)


def prism(n, r, h, rgb, mat="paint", x=0, y=0, z=0, top=1.0, rot=None):
    """An upright n-sided prism (a cylinder when n is large), base at y = 0."""
    rot = 180.0 / n if rot is None else rot
    return loft([ring_xz(r, 0, n, rot), ring_xz(r * top, h, n, rot)], rgb, mat).move(x, y, z)


def cone(n, r, h, rgb, mat="paint", x=0, y=0, z=0):
    return loft([ring_xz(r, 0, n, 180.0 / n), [(0.0, h, 0.0)]], rgb, mat).move(x, y, z)


def lathe(profile, n, rgb, mat="paint", colors=None):
    """Turns (radius, y) points about the y axis; radius 0 closes a pole."""
    rings = [[(0.0, y, 0.0)] if r <= 0 else ring_xz(r, y, n, 180.0 / n) for r, y in profile]
    return loft(rings, rgb, mat, colors=colors)


def extrude(poly, y0, y1, rgb, mat="paint", side_rgb=None):
    """Extrudes a simple polygon of (x, z) points from y0 up to y1 (wings, slabs, decks)."""
    if _area(poly) < 0:
        poly = poly[::-1]
    m = Mesh()
    # Seen from above (+y) a polygon counter-clockwise in (x, z) is clockwise, so the top takes it reversed.
    for tri in _ear_clip(poly):
        m.face([(p[0], y1, p[1]) for p in tri[::-1]], rgb, mat)
        m.face([(p[0], y0, p[1]) for p in tri], rgb, mat)
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        m.face([(a[0], y0, a[1]), (b[0], y0, b[1]), (b[0], y1, b[1]), (a[0], y1, a[1])][::-1], side_rgb or rgb, mat)
    return m


def flat(poly, y, rgb, mat="paint"):
    """A polygon lying flat at height y, facing up (ground patches, roads, decals)."""
    if _area(poly) < 0:
        poly = poly[::-1]
    m = Mesh()
    for tri in _ear_clip(poly):
        m.face([(p[0], y, p[1]) for p in tri[::-1]], rgb, mat)
    return m


def _area(poly):
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                     for i in range(len(poly)))


def _ear_clip(poly):
    """Triangles of a simple counter-clockwise polygon (ear clipping)."""
    pts = list(poly)
    if len(pts) == 3:
        return [pts]
    out = []
    guard = 0
    while len(pts) > 3 and guard < 10000:
        guard += 1
        for i in range(len(pts)):
            a, b, c = pts[i - 1], pts[i], pts[(i + 1) % len(pts)]
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 1e-12:
                continue  # reflex or flat corner
            if any(_inside(p, a, b, c) for p in pts if p not in (a, b, c)):
                continue
            out.append([a, b, c])
            del pts[i]
            break
        else:
            raise ValueError("polygon is not simple")
    out.append(pts)
    return out


def _inside(p, a, b, c):
    def side(u, v, w): return (v[0] - u[0]) * (w[1] - u[1]) - (v[1] - u[1]) * (w[0] - u[0])
    return side(a, b, p) >= 0 and side(b, c, p) >= 0 and side(c, a, p) >= 0


# ---------------------------------------------------------------- nodes
class Node:
    """A named node: an optional mesh at its pivot, an offset, children."""

    def __init__(self, name, mesh=None, at=(0, 0, 0), children=(), yaw=0.0):
        self.name, self.mesh, self.at, self.yaw = name, mesh, tuple(float(c) for c in at), float(yaw)
        self.children = list(children)

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


# ---------------------------------------------------------------- writer
def _f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def to_file(pts):
    """Game axes to glTF's: glTF puts an asset's right along -X, so x is mirrored
    (and the winding turned back, to stay counter-clockwise seen from outside)."""
    return [(-p[0], p[1], p[2]) for p in pts][::-1]


def write_glb(roots):
    """Packs root nodes into one .glb; meshes shared by identity are written once."""
    names = [n.name for r in roots for n in r.walk()]
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        raise ValueError("node names must be unique in a file: %s" % ", ".join(dupes))
    mat_names = sorted({m for r in roots for n in r.walk() if n.mesh for _, _, m in n.mesh.faces})
    materials = []
    for name in mat_names:
        surface = MATERIALS[name]
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                     "metallicFactor": surface["metallic"],
                                                     "roughnessFactor": surface["roughness"]}}
        if "emissive" in surface:
            m["emissiveFactor"] = [round(min(1.0, linear(c) * surface.get("strength", 1.0)), 4) for c in surface["emissive"]]
        materials.append(m)
    blob = bytearray()
    views, accessors, meshes, nodes = [], [], [], []
    mesh_index = {}

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def accessor(view_i, count, kind, ctype=5126, lo=None, hi=None, normalized=False):
        a = {"bufferView": view_i, "componentType": ctype, "count": count, "type": kind}
        if normalized:
            a["normalized"] = True
        if lo is not None:
            a["min"], a["max"] = lo, hi
        accessors.append(a)
        return len(accessors) - 1

    def add_mesh(name, mesh):
        prims = []
        for mat in mat_names:
            faces = [f for f in mesh.faces if f[2] == mat]
            if not faces:
                continue
            pos, nrm, col, idx = [], [], [], []
            for pts, rgb, _ in faces:
                pts = to_file(pts)
                n = face_normal(pts)
                base = len(pos)
                for p in pts:
                    pos.append(tuple(_f32(round(c, 5)) for c in p))
                    nrm.append(tuple(round(c, 5) for c in n))
                    col.append(tuple(int(round(linear(max(0.0, min(1.0, c))) * 255)) for c in rgb) + (255,))
                for i in range(1, len(pts) - 1):
                    idx.extend((base, base + i, base + i + 1))
            if len(pos) > 65535:
                raise ValueError("mesh %s is too large for 16-bit indices" % name)
            lo = [min(p[k] for p in pos) for k in range(3)]
            hi = [max(p[k] for p in pos) for k in range(3)]
            attrs = {
                "POSITION": accessor(view(b"".join(struct.pack("<3f", *p) for p in pos), 34962), len(pos), "VEC3",
                                     lo=lo, hi=hi),
                "NORMAL": accessor(view(b"".join(struct.pack("<3f", *p) for p in nrm), 34962), len(nrm), "VEC3"),
                # Palette colours fit in bytes; normalised unsigned bytes are a standard COLOR_0 form.
                "COLOR_0": accessor(view(b"".join(struct.pack("<4B", *p) for p in col), 34962), len(col), "VEC4",
                                    ctype=5121, normalized=True),
            }
            ind = accessor(view(struct.pack("<%dH" % len(idx), *idx), 34963), len(idx), "SCALAR", ctype=5123,
                           lo=[min(idx)], hi=[max(idx)])
            prims.append({"attributes": attrs, "indices": ind, "material": mat_names.index(mat), "mode": 4})
        meshes.append({"name": name, "primitives": prims})
        return len(meshes) - 1

    def add_node(node):
        me = len(nodes)
        entry = {"name": node.name}
        nodes.append(entry)
        if any(node.at):
            entry["translation"] = [-node.at[0], node.at[1], node.at[2]]
        if node.yaw:
            h = -math.radians(node.yaw) / 2  # mirrored, a turn goes the other way
            entry["rotation"] = [0.0, round(math.sin(h), 6), 0.0, round(math.cos(h), 6)]
        if node.mesh is not None and node.mesh.faces:
            key = id(node.mesh)
            if key not in mesh_index:
                mesh_index[key] = add_mesh(node.name, node.mesh)
            entry["mesh"] = mesh_index[key]
        kids = [add_node(c) for c in node.children]
        if kids:
            entry["children"] = kids
        return me

    root_ids = [add_node(r) for r in roots]
    while len(blob) % 4:
        blob.append(0)
    doc = {
        "asset": {"version": "2.0", "generator": "tools/make-models"},
        "scene": 0,
        "scenes": [{"nodes": root_ids}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(text) % 4:
        text += b" "
    return (struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(blob)) +
            struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(blob), 0x004E4942) + bytes(blob))


# ---------------------------------------------------------------- checker
SIZES = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
COMPONENT = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}


def read_glb(data):
    """The JSON document and the binary chunk of a .glb, with its framing checked."""
    if len(data) < 20:
        raise ValueError("too short for a glb")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2 or length != len(data):
        raise ValueError("bad glb header")
    jlen, jtype = struct.unpack_from("<II", data, 12)
    if jtype != 0x4E4F534A or 20 + jlen > len(data):
        raise ValueError("bad JSON chunk")
    doc = json.loads(data[20:20 + jlen])
    blob = b""
    off = 20 + jlen
    if off < len(data):
        blen, btype = struct.unpack_from("<II", data, off)
        if btype != 0x004E4942 or off + 8 + blen > len(data):
            raise ValueError("bad BIN chunk")
        blob = data[off + 8:off + 8 + blen]
    return doc, blob


def validate_glb(data):
    """Checks structure, accessors in bounds, min/max and indices; returns the node names."""
    doc, blob = read_glb(data)
    if doc.get("asset", {}).get("version") != "2.0":
        raise ValueError("not glTF 2.0")
    if doc["buffers"][0]["byteLength"] > len(blob):
        raise ValueError("buffer longer than the BIN chunk")
    for v in doc["bufferViews"]:
        if v["byteOffset"] + v["byteLength"] > doc["buffers"][v["buffer"]]["byteLength"]:
            raise ValueError("buffer view out of bounds")

    def values(a):
        v = doc["bufferViews"][a["bufferView"]]
        size = COMPONENT[a["componentType"]] * SIZES[a["type"]]
        if a.get("byteOffset", 0) + size * a["count"] > v["byteLength"]:
            raise ValueError("accessor out of bounds")
        fmt = {5126: "f", 5123: "H", 5125: "I", 5121: "B"}[a["componentType"]]
        flat_values = struct.unpack_from("<%d%s" % (a["count"] * SIZES[a["type"]], fmt), blob,
                                         v["byteOffset"] + a.get("byteOffset", 0))
        k = SIZES[a["type"]]
        return [flat_values[i:i + k] for i in range(0, len(flat_values), k)]

    for mesh in doc["meshes"]:
        for prim in mesh["primitives"]:
            pos_acc = doc["accessors"][prim["attributes"]["POSITION"]]
            pos = values(pos_acc)
            for k in range(3):
                lo, hi = min(p[k] for p in pos), max(p[k] for p in pos)
                if abs(lo - pos_acc["min"][k]) > 1e-6 or abs(hi - pos_acc["max"][k]) > 1e-6:
                    raise ValueError("POSITION min/max of %s do not match its data" % mesh["name"])
            for attr, acc in prim["attributes"].items():
                if doc["accessors"][acc]["count"] != pos_acc["count"]:
                    raise ValueError("%s of %s has another count" % (attr, mesh["name"]))
                values(doc["accessors"][acc])
            idx = [i[0] for i in values(doc["accessors"][prim["indices"]])]
            if len(idx) % 3 or (idx and max(idx) >= pos_acc["count"]):
                raise ValueError("indices of %s out of range" % mesh["name"])
            if not 0 <= prim["material"] < len(doc["materials"]):
                raise ValueError("material index out of range")
    seen = set()

    def visit(i, depth):
        if i in seen or depth > 64:
            raise ValueError("node graph is not a tree")
        seen.add(i)
        n = doc["nodes"][i]
        if "mesh" in n and not 0 <= n["mesh"] < len(doc["meshes"]):
            raise ValueError("mesh index out of range")
        for c in n.get("children", []):
            visit(c, depth + 1)

    for r in doc["scenes"][doc["scene"]]["nodes"]:
        visit(r, 0)
    names = [n.get("name", "") for n in doc["nodes"]]
    if len(set(names)) != len(names) or "" in names:
        raise ValueError("node names must be present and unique")
    return names
