"""glTF binaries read and written by the art scripts with nothing beyond the standard library: the JSON, each buffer
view's bytes on its own, and accessors read and written in their own layout."""

import json
import struct


class Glb:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        magic, version, _ = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67 or version != 2:
            raise ValueError(f"{path}: not a glTF 2 binary")
        offset, self.json, binary = 12, None, b""
        while offset < len(data):
            length, kind = struct.unpack_from("<II", data, offset)
            chunk = data[offset + 8 : offset + 8 + length]
            if kind == 0x4E4F534A:
                self.json = json.loads(chunk)
            elif kind == 0x004E4942:
                binary = chunk
            offset += 8 + length
        # Every view's bytes on their own, so that views can be replaced and the buffer packed again.
        self.views = [binary[v.get("byteOffset", 0) : v.get("byteOffset", 0) + v["byteLength"]] for v in self.json["bufferViews"]]

    # component type: (struct code, bytes, the largest value of a normalised integer)
    COMPONENTS = {5126: ("f", 4, None), 5123: ("H", 2, 65535.0), 5121: ("B", 1, 255.0)}

    def _layout(self, accessor_index):
        accessor = self.json["accessors"][accessor_index]
        view = self.json["bufferViews"][accessor["bufferView"]]
        size = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[accessor["type"]]
        code, width, top = self.COMPONENTS[accessor["componentType"]]
        if top is not None and not accessor.get("normalized"):
            raise ValueError("integer accessors are read here only when normalised")
        stride = view.get("byteStride", width * size)
        return accessor, size, code, top, stride

    def read(self, accessor_index):
        """The accessor's elements as tuples of floats."""
        accessor, size, code, top, stride = self._layout(accessor_index)
        data, start = self.views[accessor["bufferView"]], accessor.get("byteOffset", 0)
        values = [struct.unpack_from(f"<{size}{code}", data, start + i * stride) for i in range(accessor["count"])]
        return values if top is None else [tuple(c / top for c in v) for v in values]

    def write(self, accessor_index, values):
        """Overwrites the accessor's elements in place, in its own layout."""
        accessor, size, code, top, stride = self._layout(accessor_index)
        data, start = bytearray(self.views[accessor["bufferView"]]), accessor.get("byteOffset", 0)
        for i, v in enumerate(values):
            v = v if top is None else [round(max(0.0, min(1.0, c)) * top) for c in v]
            struct.pack_into(f"<{size}{code}", data, start + i * stride, *v)
        self.views[accessor["bufferView"]] = bytes(data)

    def replace(self, accessor_index, values):
        """Gives the accessor these elements in place of all it had, however many, in its own component type; its
        view must be its own. Bounds it carried are made anew."""
        accessor, size, code, top, _ = self._layout(accessor_index)
        self._own_view(accessor_index)
        data = bytearray()
        for v in values:
            v = v if top is None else [round(max(0.0, min(1.0, c)) * top) for c in v]
            data.extend(struct.pack(f"<{size}{code}", *v))
        self.view(bytes(data), None, accessor["bufferView"])
        accessor.pop("byteOffset", None)
        accessor["count"] = len(values)
        if "min" in accessor:
            accessor["min"] = [min(v[k] for v in values) for k in range(size)]
            accessor["max"] = [max(v[k] for v in values) for k in range(size)]

    INDEX_CODES = {5121: "B", 5123: "H", 5125: "I"}

    def indices(self, primitive):
        """The primitive's vertex indices, as one flat list."""
        accessor = self.json["accessors"][primitive["indices"]]
        data, code = self.views[accessor["bufferView"]], self.INDEX_CODES[accessor["componentType"]]
        return list(struct.unpack_from(f"<{accessor['count']}{code}", data, accessor.get("byteOffset", 0)))

    def set_indices(self, primitive, indices):
        """Gives the primitive these vertex indices in place of its own, 16 bits wide while they fit."""
        self._own_view(primitive["indices"])
        accessor = self.json["accessors"][primitive["indices"]]
        accessor["componentType"] = 5123 if max(indices) < 65535 else 5125
        data = struct.pack(f"<{len(indices)}{self.INDEX_CODES[accessor['componentType']]}", *indices)
        self.view(data, None, accessor["bufferView"])
        accessor.pop("byteOffset", None)
        accessor["count"] = len(indices)
        for bound in ("min", "max"):
            accessor.pop(bound, None)

    def _own_view(self, accessor_index):
        view = self.json["accessors"][accessor_index]["bufferView"]
        if sum(1 for a in self.json["accessors"] if a.get("bufferView") == view) != 1:
            raise ValueError(f"accessor {accessor_index} shares its buffer view")

    def view(self, data, target=None, existing=None):
        """Puts `data` in a view: the existing one when given, else a new one. Returns the view's index."""
        if existing is None:
            self.json["bufferViews"].append({"buffer": 0, "byteLength": len(data)})
            self.views.append(data)
            existing = len(self.views) - 1
        self.views[existing] = data
        entry = self.json["bufferViews"][existing]
        entry.pop("byteStride", None)
        entry["byteLength"] = len(data)
        if target:
            entry["target"] = target
        return existing

    def set_uvs(self, primitive, uvs):
        """Gives the primitive these texture coordinates, in place of any it had."""
        data = b"".join(struct.pack("<2f", *uv) for uv in uvs)
        accessors = self.json["accessors"]
        old = primitive["attributes"].get("TEXCOORD_0")
        existing = accessors[old]["bufferView"] if old is not None else None
        view = self.view(data, 34962, existing)
        accessor = {
            "bufferView": view,
            "componentType": 5126,
            "count": len(uvs),
            "type": "VEC2",
            "min": [min(uv[0] for uv in uvs), min(uv[1] for uv in uvs)],
            "max": [max(uv[0] for uv in uvs), max(uv[1] for uv in uvs)],
        }
        if old is None:
            accessors.append(accessor)
            primitive["attributes"]["TEXCOORD_0"] = len(accessors) - 1
        else:
            accessors[old] = accessor

    def texture(self, name, png):
        """The index of the texture showing picture `name`, made or replaced."""
        images = self.json.setdefault("images", [])
        textures = self.json.setdefault("textures", [])
        samplers = self.json.setdefault("samplers", [])
        if not samplers:
            samplers.append({"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497})
        for i, image in enumerate(images):
            if image.get("name") == name:
                self.view(png, None, image["bufferView"])
                break
        else:
            images.append({"name": name, "mimeType": "image/png", "bufferView": self.view(png)})
            i = len(images) - 1
        for t, texture in enumerate(textures):
            if texture.get("source") == i:
                return t
        textures.append({"sampler": 0, "source": i})
        return len(textures) - 1

    def material(self, name, like=None):
        """The index of the material `name`; made as a copy of material `like` when there is none."""
        materials = self.json["materials"]
        for i, m in enumerate(materials):
            if m.get("name") == name:
                return i
        if like is None:
            raise KeyError(name)
        copy = json.loads(json.dumps(materials[self.material(like)]))
        copy["name"] = name
        materials.append(copy)
        return len(materials) - 1

    def save(self, path):
        binary = bytearray()
        for entry, data in zip(self.json["bufferViews"], self.views):
            binary.extend(b"\0" * (-len(binary) % 4))
            entry["byteOffset"] = len(binary)
            binary.extend(data)
        binary.extend(b"\0" * (-len(binary) % 4))
        self.json["buffers"] = [{"byteLength": len(binary)}]
        text = json.dumps(self.json, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        total = 12 + 8 + len(text) + 8 + len(binary)
        with open(path, "wb") as f:
            f.write(struct.pack("<III", 0x46546C67, 2, total))
            f.write(struct.pack("<II", len(text), 0x4E4F534A) + text)
            f.write(struct.pack("<II", len(binary), 0x004E4942) + bytes(binary))
